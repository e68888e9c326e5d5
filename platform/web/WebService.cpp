/*
 * Carries web requests from sending to their outcome, on the runtime's frame clock. send() records
 * a request in m_running under a fresh id and hands it to the transport, or queues its bytes in
 * m_ready when the bundle handler has them cached. The phase hook then runs poll(), which takes
 * each ended request out of m_running and passes it to complete(), where the answer becomes a
 * result and, for images and bundles, a decoded object. An answer counts only while its id is in
 * m_running.
 */
#include "platform/web/WebService.h"

#include <stdexcept>

#include "platform/device/Log.h"
#include "platform/render/png.h"
#include "platform/web/BundleRequestHandler.h"
#include "platform/web/CurlTransport.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/WebRequest.h"

namespace platform {

WebService::WebService(Runtime& runtime) : m_runtime(runtime) {
    if (runtime.options().transport == TransportKind::Curl) {
        m_transport = std::make_unique<CurlTransport>();
    } else {
        auto scripted = std::make_unique<ScriptedTransport>();
        // The raw pointer is taken before the move empties `scripted`; the object itself stays
        // where it is, owned by m_transport.
        m_scripted = scripted.get();
        m_transport = std::move(scripted);
    }
    m_hook = runtime.registerPhaseHook(Phase::AsyncCompletions, [this] { poll(); });
}

WebService::~WebService() {
    // The hook captures this, so it goes before anything is taken apart. Requests can outlive the
    // service through other shared pointers, so each one loses its pointer back here.
    m_runtime.unregisterPhaseHook(m_hook);
    for (auto& [id, request] : m_running) {
        m_transport->cancel(id);
        request->m_service = nullptr;
    }
    m_running.clear();
}

ScriptedTransport& WebService::scripted() {
    if (!m_scripted) throw std::logic_error("The runtime uses the network transport, not the scripted one");
    return *m_scripted;
}

BundleRequestHandler* WebService::bundleRequestHandler() {
    return m_bundleHandler ? m_bundleHandler : BundleRequestHandler::find(m_runtime);
}

int64_t WebService::frame() const { return m_runtime.frameCount(); }

void WebService::send(const std::shared_ptr<WebRequest>& request) {
    const uint64_t id = m_nextId++;
    request->m_transportId = id;
    request->m_service = this;
    m_running.emplace(id, request);

    // Only a bundle request with a hash can be answered from the cache. It then bypasses the
    // transport but still waits in m_ready for poll(), so send() itself completes nothing.
    if (request->m_kind == WebRequestKind::Bundle && request->m_bundleHash) {
        if (BundleRequestHandler* handler = bundleRequestHandler()) {
            if (auto cached = handler->cachedFile(BundleRequestInfo{request->m_url, request->m_bundleHash})) {
                m_ready.push_back(Ready{id, std::move(*cached)});
                return;
            }
        }
    }
    m_transport->start(TransportRequest{id, request->m_method, request->m_url, request->m_headers, request->m_body},
                       frame());
}

// Clears the id from the transport, the cached answers and m_running, so no later answer finds it.
// Moving the shared pointer out before the erase keeps the request alive if the map was its last
// owner; null comes back when the id is not running.
std::shared_ptr<WebRequest> WebService::abort(WebRequest& request) {
    const uint64_t id = request.m_transportId;
    m_transport->cancel(id);
    std::erase_if(m_ready, [id](const Ready& r) { return r.id == id; });
    std::shared_ptr<WebRequest> hold;
    if (auto it = m_running.find(id); it != m_running.end()) {
        hold = std::move(it->second);
        m_running.erase(it);
    }
    return hold;
}

void WebService::poll() {
    // Completions can send or dispose requests; everything is looked up again before use, and
    // what is sent meanwhile waits for the next phase.
    std::vector<Ready> ready = std::move(m_ready);
    m_ready.clear();
    std::vector<TransportAnswer> answers = m_transport->poll(frame());

    // Removing the entry before completion lets a request complete at most once, and the returned
    // pointer keeps it alive meanwhile. If answers for 4 and 5 arrive together and completing 4
    // aborts 5, take(5) finds nothing and that answer is dropped.
    auto take = [this](uint64_t id) -> std::shared_ptr<WebRequest> {
        auto it = m_running.find(id);
        if (it == m_running.end()) return nullptr;
        auto request = std::move(it->second);
        m_running.erase(it);
        return request;
    };
    for (auto& r : ready) {
        if (auto request = take(r.id)) {
            TransportAnswer answer;
            answer.id = r.id;
            answer.answered = true;
            answer.status = -1;  // served from the cache: no answer from anywhere
            answer.body = std::move(r.bytes);
            complete(*request, answer, true);
        }
    }
    for (auto& answer : answers) {
        if (auto request = take(answer.id)) complete(*request, answer, false);
    }
    for (auto& [id, request] : m_running) request->updateProgress(m_transport->progress(id));
}

// A 404 ends as a protocol error with the status line as its text and the body undecoded; 200, or
// the -1 of a cached bundle, is below 400 and goes on to decoding. Each path calls
// request.complete() once, and last, so a decoded image or bundle is in place before it.
void WebService::complete(WebRequest& request, const TransportAnswer& answer, bool fromCache) {
    if (!answer.answered) {
        request.complete(WebResult::ConnectionError, answer.status, answer.error, answer.headers, answer.body);
        return;
    }
    if (answer.status >= 400) {
        request.complete(WebResult::ProtocolError, answer.status, answer.statusLine, answer.headers, answer.body);
        return;
    }

    WebResult result = WebResult::Success;
    std::string error;
    if (request.m_kind == WebRequestKind::Image) {
        std::string why;
        if (auto image = decodePng(answer.body, &why)) {
            request.setImage(std::move(*image));
        } else {
            result = WebResult::DataProcessingError;
            error = "Failed to decode image";
        }
    } else if (request.m_kind == WebRequestKind::Bundle) {
        if (BundleRequestHandler* handler = bundleRequestHandler()) {
            BundleDecodeResult decoded =
                handler->decode(BundleRequestInfo{request.m_url, request.m_bundleHash}, answer.body, fromCache);
            if (decoded.bundle != nullptr) {
                request.setBundle(std::move(decoded.bundle));
            } else {
                result = WebResult::DataProcessingError;
                error = decoded.error.empty() ? "Not a valid bundle" : decoded.error;
            }
        } else {
            Log::error("No bundle support installed; cannot load the bundle from " + request.m_url);
            result = WebResult::DataProcessingError;
            error = "No bundle support installed";
        }
    }
    request.complete(result, answer.status, std::move(error), answer.headers, answer.body);
}

}  // namespace platform
