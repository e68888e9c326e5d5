#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Image.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/web/WebTransport.h"

namespace platform {

class Bundle;  // from the bundles library; only needed where bundle<B>() is used
class WebService;

enum class WebResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

// What the answer body is turned into.
enum class WebRequestKind { Text, Image, Bundle };

// One HTTP request. Made by the Web facade (Web::get, post, ...), configured with setHeader,
// started with send(), and awaited by routines (co_await request). Nothing completes inside
// send(): the outcome is filled in, and the operation marked done, in a later async-completion
// phase of the runtime that sent it.
//
// Outcome: result() (Success; ConnectionError when no answer arrived; ProtocolError for a status
// of 400 or above; DataProcessingError when the body could not be turned into the image or
// bundle asked for), responseCode() (-1 without an answer), error() ("" on success, else the
// status line such as "HTTP/1.1 404 Not Found", or the connection failure text). The body
// stays readable after a protocol error. A bundle served from the local cache had no answer
// from anywhere: Success with responseCode -1 and downloadedBytes = the file size.
//
// Misuse throws std::logic_error: sending twice, changing headers after sending, and any use
// after dispose().
class WebRequest : public AsyncOperation {
public:
    // Use the Web facade; a request must be owned by a shared_ptr to be sent.
    WebRequest(WebRequestKind kind, std::string method, std::string url, std::optional<std::string> body = {});
    ~WebRequest() override;

    WebRequestKind kind() const { return m_kind; }
    const std::string& method() const;
    const std::string& url() const;
    const std::optional<std::string>& uploadBytes() const;
    // Headers in the order first set. Setting a name again (case-insensitive) replaces the value
    // in place. Names and values must not contain line breaks (std::invalid_argument).
    void setHeader(std::string_view name, std::string_view value);
    const HeaderList& headers() const;
    // The value set for a header name (case-insensitive), if any.
    std::optional<std::string> requestHeader(std::string_view name) const;

    // Marks the request as one for a bundle (Web::getBundle does this); `hash` empty: uncached.
    void setBundleHash(std::optional<std::string> hash);
    const std::optional<std::string>& bundleHash() const;

    // Starts the request on the current runtime; callable once. Returns this request, so
    // `co_await Web::get(url)->send();` works.
    std::shared_ptr<WebRequest> send();
    bool isSent() const;

    WebResult result() const;
    int responseCode() const;
    const std::string& error() const;
    // 0..1 while running (0 while the size is unknown); 1 once done.
    float downloadProgress() const;
    int64_t downloadedBytes() const;
    // The answer's header value (case-insensitive name; repeated headers joined with ", ").
    std::optional<std::string> responseHeader(std::string_view name) const;
    const HeaderList& responseHeaders() const;
    const std::string& bytes() const;
    std::string_view text() const;
    // The decoded picture of a successful getImage request, else nullptr.
    const Image* image() const;
    // The bundle of a successful getBundle request; none otherwise or once it is unloaded.
    template <class B = Bundle>
    Ref<B> bundle() const {
        checkUsable();
        return m_bundle.template as<B>();
    }

    // Aborts a running request and releases it. Idempotent; every other use afterwards throws.
    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    friend class WebService;

    void checkUsable() const;
    // Called by the web service in the async-completion phase.
    void complete(WebResult result, int responseCode, std::string error, HeaderList headers, std::string body);
    void updateProgress(const TransportProgress& progress);
    void setBundle(Ref<Object> bundle) { m_bundle = std::move(bundle); }
    void setImage(Image image);
    uint64_t transportId() const { return m_transportId; }

    WebRequestKind m_kind;
    std::string m_method;
    std::string m_url;
    std::optional<std::string> m_body;
    HeaderList m_headers;
    std::optional<std::string> m_bundleHash;

    bool m_sent = false;
    bool m_disposed = false;
    uint64_t m_transportId = 0;
    WebService* m_service = nullptr;  // the service it was sent on, while running (non-owning)

    WebResult m_result = WebResult::InProgress;
    int m_responseCode = -1;
    std::string m_error;
    float m_downloadProgress = 0.0f;
    int64_t m_downloadedBytes = 0;
    HeaderList m_responseHeaders;
    std::string m_responseBody;
    std::unique_ptr<Image> m_image;
    Ref<Object> m_bundle;
};

const char* toString(WebResult result);

}  // namespace platform
