#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Header lists keep the order they were given in.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as a transport sees it.
struct TransportRequest {
    uint64_t id = 0;
    std::string method;   // "GET", "POST", "PUT", "DELETE"
    std::string url;
    HeaderList headers;
    std::optional<std::string> body;  // none: no body at all
};

// How a transport request ended.
struct TransportAnswer {
    uint64_t id = 0;
    bool answered = false;   // false: no answer arrived (connection error)
    int status = -1;
    std::string statusLine;  // "HTTP/1.1 404 Not Found" (when answered)
    std::string error;       // the failure text when not answered
    HeaderList headers;
    std::string body;
};

// Bytes received so far, and the announced total (-1 when unknown).
struct TransportProgress {
    int64_t received = 0;
    int64_t total = -1;
};

// Moves requests over some wire. Every member is called on the main thread. A transport may move
// the bytes on a thread of its own, but answers only come out of poll(), which the web service
// calls on the main thread in the async-completion phase; start() only hands the request over,
// and a transport never completes a request inside start().
class WebTransport {
public:
    virtual ~WebTransport() = default;

    // `frame` is the runtime's frame count at the time of the call.
    virtual void start(const TransportRequest& request, int64_t frame) = 0;
    // Drops a running request; it will not come out of poll().
    virtual void cancel(uint64_t id) = 0;
    // Requests that ended since the last poll, in the order they ended.
    virtual std::vector<TransportAnswer> poll(int64_t frame) = 0;
    virtual TransportProgress progress(uint64_t id) const = 0;
    // Waits up to timeoutMs for network activity (returns early when there is some); transports
    // without a network return at once. For tests and realtime loops that pump frames.
    virtual void waitForActivity(int timeoutMs) { (void)timeoutMs; }
};

// The standard reason phrase of an HTTP status ("Not Found" for 404); "" when unknown.
const char* reasonPhrase(int status);
// "HTTP/1.1 <status> <reason>".
std::string statusLineFor(int status);

}  // namespace platform
