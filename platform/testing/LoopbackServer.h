#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/web/WebTransport.h"

namespace platform {

// A request as the loopback server received it; headers in the order they came over the wire.
struct LoopbackRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // the text after '?', if any
    HeaderList headers;
    std::string body;
    std::string target;  // the request target as sent: the path still percent-encoded, and the query

    // The first value of a header (case-insensitive name), or "".
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

struct LoopbackResponse {
    int status = 200;
    HeaderList headers;
    std::string body;
    std::string contentType = "text/plain";
    // Drop the connection without a byte of answer instead of answering.
    bool dropConnection = false;
};

// What a faulty path does instead of answering normally. After waiting delayMs (on the
// server's thread), it either drops the connection without a byte of answer, or answers
// {status, body}; a status of 0 answers normally after the delay.
struct LoopbackFault {
    int status = 0;
    int delayMs = 0;
    bool dropConnection = false;
    std::string body;
};

// A real HTTP/1.1 server on 127.0.0.1 at a port the OS picks, running on its own threads, for
// tests of the network transport. Every answer carries a Date header. Paths without a route
// answer 404. All members are thread-safe.
class LoopbackServer {
public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

    // Starts listening; throws std::runtime_error when no socket can be opened.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    int port() const;

    // Answers `method` requests for exactly `path` (a later route for the same pair replaces it).
    void route(const std::string& method, const std::string& path, Handler handler);
    // GET <prefix><relative path> answers the file <folder>/<relative path>. Paths that would
    // leave the folder answer 403, missing files 404.
    void serveDirectory(const std::string& prefix, const std::string& folder);
    // Answers every request that no route and no served folder takes (instead of 404).
    void fallback(Handler handler);
    // Makes every request for `path` (any method) misbehave; replaces an earlier fault.
    void fault(const std::string& path, LoopbackFault fault);
    void clearFaults();

    // Every request received, in order of arrival.
    std::vector<LoopbackRequest> requests() const;
    void clearRequests();

    // The file a served path names inside folder, or "" when the relative path would escape it.
    static std::string containedPath(const std::string& folder, const std::string& relative);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
