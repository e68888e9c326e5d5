#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Runtime.h"
#include "platform/web/WebTransport.h"

namespace platform {

class BundleRequestHandler;
class ScriptedTransport;
class WebRequest;

// The web state of one runtime (Runtime::service<WebService>()): the transport chosen by
// RuntimeOptions::transport and every request in flight. In each async-completion phase it
// collects what ended, fills in the requests' outcomes and marks them done, in completion order;
// requests sent during that phase complete in a later frame at the earliest.
class WebService {
public:
    explicit WebService(Runtime& runtime);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    WebTransport& transport() { return *m_transport; }
    // The scripted transport; throws std::logic_error when the runtime uses the network.
    ScriptedTransport& scripted();

    // Overrides the process-wide bundle handler for this runtime (nullptr: use the provider).
    // Non-owning; the handler must outlive the requests that use it or be reset first.
    void setBundleRequestHandler(BundleRequestHandler* handler) { m_bundleHandler = handler; }
    BundleRequestHandler* bundleRequestHandler();

    size_t runningCount() const { return m_running.size(); }
    // Waits up to timeoutMs for network activity (at once with the scripted transport).
    void waitForActivity(int timeoutMs) { m_transport->waitForActivity(timeoutMs); }

    // The async-completion phase work; the runtime runs it through a phase hook.
    void poll();

private:
    friend class WebRequest;

    void send(const std::shared_ptr<WebRequest>& request);
    // Returns the service's hold on the request, so the caller decides when it may go.
    std::shared_ptr<WebRequest> abort(WebRequest& request);
    void complete(WebRequest& request, const TransportAnswer& answer, bool fromCache);
    int64_t frame() const;

    // A bundle served from the cache: it completes with these bytes in the next phase.
    struct Ready {
        uint64_t id;
        std::string bytes;
    };

    Runtime& m_runtime;
    std::unique_ptr<WebTransport> m_transport;
    ScriptedTransport* m_scripted = nullptr;  // m_transport when scripted
    Runtime::HookId m_hook = 0;
    BundleRequestHandler* m_bundleHandler = nullptr;
    uint64_t m_nextId = 1;
    std::map<uint64_t, std::shared_ptr<WebRequest>> m_running;
    std::vector<Ready> m_ready;
};

}  // namespace platform
