#pragma once

#include <string>
#include <utility>

namespace cloud_backend {

// How an endpoint misbehaves (CloudBackend::fault). The request is still logged. In order:
// wait delayMs (on the server's thread); then drop the connection without a byte of answer
// (dropConnection), or hold the request unanswered until the fault is cleared or the backend
// stops, then drop it (neverAnswer); or answer {status, body} without doing anything
// (status != 0; an empty body gives {"errorCode":"SCRIPTED_FAULT"}); otherwise do the work and
// answer normally, with the JSON spread over indented lines when spreadOverLines.
struct BackendFault {
    int status = 0;
    std::string body;
    int delayMs = 0;
    bool dropConnection = false;
    bool neverAnswer = false;
    bool spreadOverLines = false;
    // How many requests the fault hits before it clears itself; -1 = until cleared.
    int times = -1;

    // The usual faults: BackendFault::Status(503), BackendFault::Drop().Times(1), ...
    static BackendFault Status(int status, std::string body = {}) {
        BackendFault f;
        f.status = status;
        f.body = std::move(body);
        return f;
    }
    static BackendFault Delay(int ms) {
        BackendFault f;
        f.delayMs = ms;
        return f;
    }
    static BackendFault Drop() {
        BackendFault f;
        f.dropConnection = true;
        return f;
    }
    static BackendFault NeverAnswer() {
        BackendFault f;
        f.neverAnswer = true;
        return f;
    }
    static BackendFault SpreadOverLines() {
        BackendFault f;
        f.spreadOverLines = true;
        return f;
    }
    BackendFault& Times(int n) {
        times = n;
        return *this;
    }
};

}  // namespace cloud_backend
