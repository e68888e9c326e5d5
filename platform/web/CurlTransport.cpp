#include "platform/web/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform {

namespace {

CURLM* multi(void* p) { return static_cast<CURLM*>(p); }

void ensureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string connectionErrorText(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
        case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
        default: return curl_easy_strerror(code);
    }
}

}  // namespace

struct CurlTransport::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;
    TransportAnswer answer;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->answer.body.append(data, size * count);
        return size * count;
    }

    // Called once per received header line, status lines of every response included.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        std::string_view text = trim(line);
        if (line.starts_with("HTTP/")) {
            // A new response (after a redirect or an interim 1xx) replaces what came before.
            t->answer.statusLine = std::string(text);
            t->answer.headers.clear();
            t->answer.body.clear();
        } else if (!text.empty() && (line.front() == ' ' || line.front() == '\t')) {
            // A folded continuation of the previous header.
            if (!t->answer.headers.empty()) {
                t->answer.headers.back().second += ' ';
                t->answer.headers.back().second += text;
            }
        } else if (auto colon = text.find(':'); colon != std::string_view::npos) {
            t->answer.headers.emplace_back(std::string(trim(text.substr(0, colon))),
                                           std::string(trim(text.substr(colon + 1))));
        }
        return size * count;
    }
};

CurlTransport::CurlTransport() {
    ensureCurlInitialised();
    m_multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    for (auto& [id, t] : m_transfers) curl_multi_remove_handle(multi(m_multi), t->easy);
    m_transfers.clear();
    if (m_multi) curl_multi_cleanup(multi(m_multi));
}

void CurlTransport::start(const TransportRequest& request, int64_t /*frame*/) {
    auto t = std::make_unique<Transfer>();
    t->id = request.id;
    t->answer.id = request.id;
    t->easy = curl_easy_init();
    if (!t->easy || !m_multi) {
        t->answer.error = "Failed to set up the request";
        m_failedAtStart.push_back(std::move(t->answer));
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

    const bool hasBody = request.body.has_value() || request.method == "POST" || request.method == "PUT";
    if (hasBody) {
        t->requestBody = request.body.value_or(std::string());
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.data());
    }
    if (request.method != "GET" && request.method != "POST") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET" && hasBody) {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
    }

    auto has = [&](std::string_view name) {
        return std::any_of(request.headers.begin(), request.headers.end(),
                           [&](const auto& h) { return equalsIgnoreCase(h.first, name); });
    };
    auto append = [&](const std::string& line) { t->headerList = curl_slist_append(t->headerList, line.c_str()); };
    for (const auto& [name, value] : request.headers) {
        // "Name:" would tell curl to drop the header; "Name;" sends it with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (!has("Accept")) append("Accept:");
    if (!has("Expect")) append("Expect:");
    if (hasBody && !has("Content-Type")) append("Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    if (curl_multi_add_handle(multi(m_multi), e) != CURLM_OK) {
        t->answer.error = "Failed to set up the request";
        m_failedAtStart.push_back(std::move(t->answer));
        return;
    }
    m_transfers.emplace(request.id, std::move(t));
}

void CurlTransport::cancel(uint64_t id) {
    auto it = m_transfers.find(id);
    if (it != m_transfers.end()) {
        curl_multi_remove_handle(multi(m_multi), it->second->easy);
        m_transfers.erase(it);
    }
    std::erase_if(m_failedAtStart, [id](const TransportAnswer& a) { return a.id == id; });
}

void CurlTransport::finish(Transfer& t, int curlCode) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK && status > 0) {
        t.answer.answered = true;
        t.answer.status = static_cast<int>(status);
        if (t.answer.statusLine.empty()) t.answer.statusLine = statusLineFor(t.answer.status);
    } else {
        t.answer.answered = false;
        // A status that arrived before the connection broke is still reported.
        t.answer.status = status > 0 ? static_cast<int>(status) : -1;
        t.answer.error = code == CURLE_OK ? "No answer from destination host" : connectionErrorText(code);
    }
}

std::vector<TransportAnswer> CurlTransport::poll(int64_t /*frame*/) {
    std::vector<TransportAnswer> out = std::move(m_failedAtStart);
    m_failedAtStart.clear();
    if (m_transfers.empty()) return out;

    int running = 0;
    curl_multi_perform(multi(m_multi), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi(m_multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        CURLcode result = msg->data.result;  // read before the handle is removed
        if (!t) continue;
        finish(*t, result);
        curl_multi_remove_handle(multi(m_multi), t->easy);
        auto it = m_transfers.find(t->id);
        out.push_back(std::move(t->answer));
        if (it != m_transfers.end()) m_transfers.erase(it);
    }
    return out;
}

TransportProgress CurlTransport::progress(uint64_t id) const {
    auto it = m_transfers.find(id);
    if (it == m_transfers.end()) return TransportProgress{};
    curl_off_t received = 0, total = -1;
    curl_easy_getinfo(it->second->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(it->second->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    return TransportProgress{static_cast<int64_t>(received), static_cast<int64_t>(total)};
}

void CurlTransport::waitForActivity(int timeoutMs) {
    // curl_multi_poll would wait the whole time with nothing to watch.
    if (m_transfers.empty() || !m_failedAtStart.empty() || timeoutMs <= 0) return;
    curl_multi_poll(multi(m_multi), nullptr, 0, timeoutMs, nullptr);
}

}  // namespace platform
