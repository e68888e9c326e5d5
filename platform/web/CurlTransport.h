#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/web/WebTransport.h"

namespace platform {

// The real network: one curl multi handle, driven without threads. start() adds a transfer;
// poll() (the async-completion phase, main thread) lets curl move every transfer along without
// blocking and hands out the ones that ended.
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
    void waitForActivity(int timeoutMs) override;

    size_t runningCount() const { return m_transfers.size(); }

private:
    struct Transfer;

    void finish(Transfer& transfer, int curlCode);

    void* m_multi = nullptr;  // CURLM*
    std::map<uint64_t, std::unique_ptr<Transfer>> m_transfers;
    // Transfers that failed while being set up; they come out of the next poll.
    std::vector<TransportAnswer> m_failedAtStart;
};

}  // namespace platform
