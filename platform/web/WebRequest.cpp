/*
 * Holds one request through its life: configured, sent, completed and disposed. send() passes it
 * to the web service of the current runtime, which as a friend class reports back through
 * updateProgress() and complete(). m_sent closes the configuration phase, m_service links to the
 * service while the request runs, and m_disposed makes the accessors that call checkUsable()
 * throw.
 */
#include "platform/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/web/WebService.h"

namespace platform {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from b as a has. The
    // casts matter since tolower is undefined for negative char values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A line break inside a header would end its line early and turn the rest into another line of the
// request.
bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

const char* toString(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

WebRequest::WebRequest(WebRequestKind kind, std::string method, std::string url, std::optional<std::string> body)
    : m_kind(kind), m_method(std::move(method)), m_url(std::move(url)), m_body(std::move(body)) {}

WebRequest::~WebRequest() = default;

void WebRequest::checkUsable() const {
    // dispose() leaves m_url in place, so the message can still name the request.
    if (m_disposed) throw std::logic_error("The web request for " + m_url + " was disposed and cannot be used");
}

const std::string& WebRequest::method() const {
    checkUsable();
    return m_method;
}

const std::string& WebRequest::url() const {
    checkUsable();
    return m_url;
}

const std::optional<std::string>& WebRequest::uploadBytes() const {
    checkUsable();
    return m_body;
}

void WebRequest::setHeader(std::string_view name, std::string_view value) {
    checkUsable();
    if (m_sent) throw std::logic_error("Headers cannot change after the request was sent");
    // A colon separates name from value on the wire, so it is refused in the name but allowed in
    // the value. An empty value is accepted too.
    if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string_view::npos) {
        throw std::invalid_argument("Invalid header name or value: " + std::string(name));
    }
    for (auto& [n, v] : m_headers) {
        if (equalsIgnoreCase(n, name)) {
            // Position and first spelling stay: setting "Accept" and later "ACCEPT" leaves one
            // entry named "Accept" with the second value.
            v = std::string(value);
            return;
        }
    }
    m_headers.emplace_back(std::string(name), std::string(value));
}

const HeaderList& WebRequest::headers() const {
    checkUsable();
    return m_headers;
}

std::optional<std::string> WebRequest::requestHeader(std::string_view name) const {
    checkUsable();
    for (const auto& [n, v] : m_headers) {
        if (equalsIgnoreCase(n, name)) return v;
    }
    return std::nullopt;
}

void WebRequest::setBundleHash(std::optional<std::string> hash) {
    checkUsable();
    if (m_sent) throw std::logic_error("A sent request cannot change");
    m_kind = WebRequestKind::Bundle;
    m_bundleHash = std::move(hash);
}

const std::optional<std::string>& WebRequest::bundleHash() const {
    checkUsable();
    return m_bundleHash;
}

std::shared_ptr<WebRequest> WebRequest::send() {
    checkUsable();
    if (m_sent) throw std::logic_error("send() was already called on the request for " + m_url);
    std::shared_ptr<WebRequest> self;
    try {
        // shared_from_this() throws bad_weak_ptr when no shared_ptr owns the object, for example a
        // request on the stack; the catch turns that into the logic_error used for other misuse.
        self = std::static_pointer_cast<WebRequest>(shared_from_this());
    } catch (const std::bad_weak_ptr&) {
        throw std::logic_error("A web request must be owned by a shared_ptr to be sent (use the Web facade)");
    }
    Runtime::current().service<WebService>().send(self);
    // Set after the service call, so when finding the service throws, as it does without a
    // runtime, the request still counts as unsent and send() can be called again.
    m_sent = true;
    return self;
}

bool WebRequest::isSent() const {
    checkUsable();
    return m_sent;
}

// InProgress is also the value before send(); isSent() tells the two apart.
WebResult WebRequest::result() const {
    checkUsable();
    return m_result;
}

int WebRequest::responseCode() const {
    checkUsable();
    return m_responseCode;
}

const std::string& WebRequest::error() const {
    checkUsable();
    return m_error;
}

float WebRequest::downloadProgress() const {
    checkUsable();
    return m_downloadProgress;
}

int64_t WebRequest::downloadedBytes() const {
    checkUsable();
    return m_downloadedBytes;
}

std::optional<std::string> WebRequest::responseHeader(std::string_view name) const {
    checkUsable();
    std::optional<std::string> value;
    for (const auto& [n, v] : m_responseHeaders) {
        if (!equalsIgnoreCase(n, name)) continue;
        // Tests whether a value was found, not whether it is empty: headers "a" and "b" give "a,
        // b", while an empty one followed by "b" gives ", b".
        if (value) {
            *value += ", ";
            *value += v;
        } else {
            value = v;
        }
    }
    return value;
}

const HeaderList& WebRequest::responseHeaders() const {
    checkUsable();
    return m_responseHeaders;
}

const std::string& WebRequest::bytes() const {
    checkUsable();
    return m_responseBody;
}

// The view points into m_responseBody, so it must not be used after dispose() or after the request
// is destroyed.
std::string_view WebRequest::text() const {
    checkUsable();
    return m_responseBody;
}

const Image* WebRequest::image() const {
    checkUsable();
    return m_image.get();
}

void WebRequest::dispose() {
    // Returns instead of throwing, which is what makes a second call harmless.
    if (m_disposed) return;
    // Keeps this request alive to the end of the call even if the service held the last owner.
    std::shared_ptr<WebRequest> hold = m_service ? m_service->abort(*this) : nullptr;
    m_service = nullptr;
    m_disposed = true;
    m_responseBody.clear();
    m_responseHeaders.clear();
    m_image.reset();
    m_bundle.reset();
}

void WebRequest::complete(WebResult result, int responseCode, std::string error, HeaderList headers,
                          std::string body) {
    // Cleared first, so a dispose() from here on no longer tries to abort a request that has
    // ended.
    m_service = nullptr;
    m_result = result;
    m_responseCode = responseCode;
    m_error = std::move(error);
    m_responseHeaders = std::move(headers);
    m_responseBody = std::move(body);
    m_downloadedBytes = static_cast<int64_t>(m_responseBody.size());
    m_downloadProgress = 1.0f;
    setProgress(1.0f);
    // Comes last because whoever waits for the operation may read the result once it is marked
    // done.
    markDone();
}

void WebRequest::updateProgress(const TransportProgress& progress) {
    m_downloadedBytes = progress.received;
    // 50 of 200 bytes gives 0.25. An unknown total, such as -1, or a total of 0 gives 0 and avoids
    // the division, and receiving more than the announced total is held at 1.
    m_downloadProgress = progress.total > 0
        ? std::clamp(static_cast<float>(static_cast<double>(progress.received) / static_cast<double>(progress.total)), 0.0f, 1.0f)
        : 0.0f;
    setProgress(m_downloadProgress);
}

void WebRequest::setImage(Image image) { m_image = std::make_unique<Image>(std::move(image)); }

}  // namespace platform
