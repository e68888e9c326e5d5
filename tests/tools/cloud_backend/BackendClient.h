#pragma once

#include <string>

#include "platform/json/Value.h"
#include "platform/web/WebTransport.h"
#include "tools/cloud_backend/BackendKind.h"

namespace cloud_backend {

// A blocking HTTP client over libcurl for the backend's tests, speaking a kind's header sets.
// Only the given headers go out (plus Host and Content-Length); curl adds no Accept or Expect.
class BackendClient {
public:
    struct Reply {
        bool answered = false;  // false: no answer (dropped, refused, timed out)
        int status = -1;
        platform::HeaderList headers;
        std::string body;

        // The body parsed as JSON; a discarded value when it is no JSON.
        platform::json::Value json() const;
        std::string header(std::string_view name) const;
    };

    BackendClient(std::string baseUrl, BackendKind kind, std::string appId, std::string appKey);

    // One request to baseUrl + path; timeoutMs 0 waits as long as it takes.
    Reply send(const std::string& method, const std::string& path, const platform::HeaderList& headers,
               const std::string& body = {}, bool withBody = false, int timeoutMs = 0) const;

    // The kind's credential headers in the order the client sends them: on `Kii` "Authorization",
    // "x-kii-appid", "x-kii-appkey" (after a content type when given); on `Quillora`
    // "quillora-token", the JSON content type, "quillora-appid".
    platform::HeaderList auth(const std::string& token, const std::string& kiiContentType = {}) const;
    // The same for the app-level calls (registration, password login): no token on `Kii`.
    platform::HeaderList app(const std::string& kiiContentType) const;

    // The usual calls; paths are under {base}/api/apps/{app}.
    Reply registerUser(const std::string& loginName, const std::string& password,
                       const platform::json::Value& fields = platform::json::Value::object()) const;
    // The access token of a password login; "" when it fails.
    std::string login(const std::string& loginName, const std::string& password) const;
    Reply call(const std::string& method, const std::string& appPath, const std::string& token,
               const std::string& body = {}, const platform::HeaderList& before = {}) const;

    const std::string& appId() const { return m_appId; }
    BackendKind kind() const { return m_kind; }

private:
    std::string m_base;
    BackendKind m_kind;
    std::string m_appId;
    std::string m_appKey;
};

}  // namespace cloud_backend
