#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/WebTransport.h"

namespace platform {

// The real network: one curl multi handle, run by a worker thread the transport owns. The main
// thread never touches curl. start() keeps a copy of the request; the next poll() (the
// async-completion phase, main thread) hands what was started since to the worker in one go and
// takes the answers that ended since the last poll, in the order they ended. So a request begins
// to move in the network phase after it was sent, and the worker sets it up, connects, sends and
// receives while the frames go on. A request curl refuses ends with "Failed to set up the
// request" and comes out of a poll like any other answer. cancel() drops a request wherever it
// is, an answer waiting for the next poll included. The destructor stops the worker and waits
// for it, dropping whatever still runs.
//
// Wire rules: HTTP/1.1, TLS peers and host names verified, redirects followed up to 32. Only
// the request's own headers go out, plus Host and (with a body) Content-Length; curl's default
// Accept, Expect and form Content-Type are suppressed.
class CurlTransport : public WebTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(const TransportRequest& request, int64_t frame) override;
    void cancel(uint64_t id) override;
    std::vector<TransportAnswer> poll(int64_t frame) override;
    TransportProgress progress(uint64_t id) const override;
    // Waits until an answer is ready for poll() or timeoutMs pass; at once when the worker has
    // nothing of ours (nothing started, or only requests the next poll() hands over).
    void waitForActivity(int timeoutMs) override;

    // Requests started whose answers have neither come out of poll() nor been cancelled.
    size_t runningCount() const { return m_open.size(); }
    // Answers that ended and wait for the next poll().
    size_t readyCount() const;

private:
    struct Transfer;
    struct Counters;

    void run();
    void wake();
    // Under m_mutex: true when the worker may be waiting and has to be woken for new work.
    bool needsWake();
    // Hands answers that ended to poll(), in order, leaving out the cancelled ones.
    void deliver(std::vector<TransportAnswer>& answers);

    void* m_multi = nullptr;  // CURLM*; used by the worker only (curl_multi_wakeup aside)

    using Handover = std::vector<std::pair<TransportRequest, std::shared_ptr<Counters>>>;

    // Main thread only: every open request's progress counters, which the worker updates, and
    // the requests started since the last poll().
    std::map<uint64_t, std::shared_ptr<Counters>> m_open;
    Handover m_started;

    // Shared with the worker, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;      // something was added to m_done
    std::condition_variable m_workerWake;    // for the worker when curl cannot wait for it
    Handover m_incoming;                     // handed over, not yet taken by the worker
    std::vector<uint64_t> m_cancelled;       // to drop, once the worker gets to them
    std::vector<TransportAnswer> m_done;     // ended, not yet polled, in the order they ended
    bool m_stop = false;
    bool m_workerAwake = true;               // false only while the worker waits with nothing to take

    std::thread m_worker;  // last, so it starts after everything it uses exists
};

}  // namespace platform
