/*
 * Sends blocking HTTP requests to a backend of one of two kinds and collects each answer as
 * status, headers and body. Registering, logging in and calling an app path all build a path and a
 * header list, then go through send, which does the transfer with libcurl. The token that login
 * returns is handed by the caller to later calls; the client keeps only its base address, kind and
 * app credentials. The two kinds differ here only in the headers they get.
 */
#include "tests/tools/cloud_backend/BackendClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/json/Document.h"

namespace cloud_backend {

using platform::HeaderList;
using platform::json::Value;

namespace {

// libcurl may deliver a body in several pieces, so each is appended; returning anything but the
// full byte count would abort the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Called once per header line. The status line and the closing blank line hold no colon and so add
// no entry.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    auto* headers = static_cast<HeaderList*>(user);
    if (line.starts_with("HTTP/")) headers->clear();  // a new answer (after a 100 Continue)
    if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        headers->emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

// Compares header names without regard to case. The sizes are checked first because std::equal
// reads as many characters from b as a holds.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts keep bytes above 127 from reaching tolower as negative values, which is
               // undefined.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// A body that does not parse gives a discarded value instead of an exception.
Value BackendClient::Reply::json() const {
    auto v = platform::json::parse(body);
    return v ? *v : Value(Value::value_t::discarded);
}

// The first match wins; an absent header and one with an empty value both give an empty string.
std::string BackendClient::Reply::header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (SameName(n, name)) return v;
    }
    return {};
}

BackendClient::BackendClient(std::string baseUrl, BackendKind kind, std::string appId, std::string appKey)
    : m_base(std::move(baseUrl)), m_kind(kind), m_appId(std::move(appId)), m_appKey(std::move(appKey)) {}

BackendClient::Reply BackendClient::send(const std::string& method, const std::string& path, const HeaderList& headers,
                                         const std::string& body, bool withBody, int timeoutMs) const {
    Reply reply;
    CURL* curl = curl_easy_init();
    const std::string url = m_base + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        // libcurl takes "name;" as a header with no value, whereas "name:" would leave the header
        // out. The empty token from app depends on this.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
    }
    // A name with nothing after the colon stops libcurl from adding its own Accept and Expect
    // headers.
    list = curl_slist_append(list, "Accept:");
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    if (withBody || !body.empty()) {
        // libcurl does not copy these bytes, so body must outlive the transfer; with withBody set,
        // an empty body still goes out with length 0.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    // Must follow the body options: it switches the request back to GET, so a body passed with GET
    // is not sent.
    if (method == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    if (curl_easy_perform(curl) == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        reply.answered = true;
        reply.status = static_cast<int>(status);
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return reply;
}

HeaderList BackendClient::auth(const std::string& token, const std::string& kiiContentType) const {
    if (m_kind == BackendKind::Quillora) {
        return {{"quillora-token", token}, {"Content-Type", "application/json;charset=utf-8"}, {"quillora-appid", m_appId}};
    }
    HeaderList h;
    if (!kiiContentType.empty()) h.emplace_back("Content-Type", kiiContentType);
    h.emplace_back("Authorization", "Bearer " + token);
    h.emplace_back("x-kii-appid", m_appId);
    h.emplace_back("x-kii-appkey", m_appKey);
    return h;
}

HeaderList BackendClient::app(const std::string& kiiContentType) const {
    if (m_kind == BackendKind::Quillora) {
        return {{"quillora-token", ""}, {"Content-Type", "application/json;charset=utf-8"}, {"quillora-appid", m_appId}};
    }
    return {{"Content-Type", kiiContentType}, {"x-kii-appid", m_appId}, {"x-kii-appkey", m_appKey}};
}

BackendClient::Reply BackendClient::registerUser(const std::string& loginName, const std::string& password,
                                                 const Value& fields) const {
    // Works on a copy, in which the two arguments replace entries of the same name in fields.
    Value user = fields;
    user["loginName"] = loginName;
    user["password"] = password;
    return send("POST", "/api/apps/" + m_appId + "/users", app("application/vnd.kii.RegistrationRequest+json"),
                platform::json::dumpCompact(user));
}

std::string BackendClient::login(const std::string& loginName, const std::string& password) const {
    Reply r = send("POST", "/api/oauth2/token", app("application/json"),
                   platform::json::dumpCompact(Value{{"username", loginName}, {"password", password}}));
    return r.status == 200 ? platform::json::getString(r.json(), "access_token") : std::string();
}

BackendClient::Reply BackendClient::call(const std::string& method, const std::string& appPath, const std::string& token,
                                         const std::string& body, const HeaderList& before) const {
    HeaderList headers = before;
    // POST and PUT count as having a body even when it is empty.
    const bool json = method == "POST" || method == "PUT";
    for (auto& h : auth(token, json ? "application/json" : "")) headers.push_back(h);
    return send(method, "/api/apps/" + m_appId + appPath, headers, body, json);
}

}  // namespace cloud_backend
