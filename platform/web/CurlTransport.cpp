#include "platform/web/CurlTransport.h"

#include <curl/curl.h>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <iterator>
#include <stdexcept>

namespace platform {

namespace {

CURLM* multi(void* p) { return static_cast<CURLM*>(p); }

// curl's global set-up is not safe to run while curl is in use elsewhere; it runs once, on the
// thread making the first transport, before that transport's worker exists.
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

TransportAnswer setUpFailure(uint64_t id) {
    TransportAnswer answer;
    answer.id = id;
    answer.error = "Failed to set up the request";
    return answer;
}

// Marks the calling thread (the worker) as a batch thread: waking it (a new request, curl's
// sockets) then never preempts the frame thread on its core; the worker runs on a free core, or
// once the frame thread's time slice ends. Without this a busy machine runs the set-up and
// connect of the requests handed over in the network phase in the middle of that frame.
void yieldToTheFrameThread() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

// How long the worker waits for curl when nothing wakes it; curl's own timers cut it short.
constexpr int kIdleWaitMs = 1000;

}  // namespace

// Written by the worker, read by progress() on the main thread.
struct CurlTransport::Counters {
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{-1};
};

// One transfer on the worker thread.
struct CurlTransport::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;
    TransportAnswer answer;
    std::shared_ptr<Counters> counters;

    // Sets the easy handle up for the request; false when curl refuses any of it.
    bool configure(const TransportRequest& request);

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    void finish(int curlCode);
    void updateCounters();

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

bool CurlTransport::Transfer::configure(const TransportRequest& request) {
    easy = curl_easy_init();
    if (!easy) return false;
    bool ok = true;
    auto check = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    CURL* e = easy;
    check(curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no signals: curl runs on a thread of its own
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);

    const bool hasBody = request.body.has_value() || request.method == "POST" || request.method == "PUT";
    if (hasBody) {
        requestBody = request.body.value_or(std::string());
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        check(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody.size())));
        check(curl_easy_setopt(e, CURLOPT_POSTFIELDS, requestBody.data()));
    }
    if (request.method != "GET" && request.method != "POST") {
        check(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
    } else if (request.method == "GET" && hasBody) {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
    }

    auto has = [&](std::string_view name) {
        return std::any_of(request.headers.begin(), request.headers.end(),
                           [&](const auto& h) { return equalsIgnoreCase(h.first, name); });
    };
    auto append = [&](const std::string& line) {
        curl_slist* longer = curl_slist_append(headerList, line.c_str());
        if (longer) headerList = longer;
        ok = ok && longer != nullptr;
    };
    for (const auto& [name, value] : request.headers) {
        // "Name:" would tell curl to drop the header; "Name;" sends it with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (!has("Accept")) append("Accept:");
    if (!has("Expect")) append("Expect:");
    if (hasBody && !has("Content-Type")) append("Content-Type:");
    check(curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList));
    return ok;
}

void CurlTransport::Transfer::finish(int curlCode) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK && status > 0) {
        answer.answered = true;
        answer.status = static_cast<int>(status);
        if (answer.statusLine.empty()) answer.statusLine = statusLineFor(answer.status);
    } else {
        answer.answered = false;
        // A status that arrived before the connection broke is still reported.
        answer.status = status > 0 ? static_cast<int>(status) : -1;
        answer.error = code == CURLE_OK ? "No answer from destination host" : connectionErrorText(code);
    }
}

void CurlTransport::Transfer::updateCounters() {
    curl_off_t received = 0, total = -1;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    counters->received.store(static_cast<int64_t>(received), std::memory_order_relaxed);
    counters->total.store(static_cast<int64_t>(total), std::memory_order_relaxed);
}

CurlTransport::CurlTransport() {
    ensureCurlInitialised();
    m_multi = curl_multi_init();
    // Without a multi handle every request fails at set-up (see start()).
    if (m_multi) m_worker = std::thread([this] { run(); });
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    if (m_worker.joinable()) {
        wake();
        m_worker.join();
    }
    if (m_multi) curl_multi_cleanup(multi(m_multi));
}

void CurlTransport::wake() {
    curl_multi_wakeup(multi(m_multi));  // the one multi call that is safe from any thread
    m_workerWake.notify_one();
}

bool CurlTransport::needsWake() {
    const bool wake = !m_workerAwake;
    m_workerAwake = true;
    return wake;
}

void CurlTransport::start(const TransportRequest& request, int64_t /*frame*/) {
    if (m_open.contains(request.id)) {
        throw std::logic_error("A request with id " + std::to_string(request.id) + " is already running");
    }
    auto counters = std::make_shared<Counters>();
    m_open.emplace(request.id, counters);
    if (!m_multi) {
        std::lock_guard lock(m_mutex);
        m_done.push_back(setUpFailure(request.id));
        return;
    }
    m_started.emplace_back(request, std::move(counters));
}

void CurlTransport::cancel(uint64_t id) {
    auto open = m_open.find(id);
    if (open == m_open.end()) return;
    m_open.erase(open);
    if (std::erase_if(m_started, [id](const auto& s) { return s.first.id == id; }) > 0) return;
    std::lock_guard lock(m_mutex);
    // Not taken by the worker yet, or ended and waiting for poll: it ends here.
    if (std::erase_if(m_incoming, [id](const auto& in) { return in.first.id == id; }) > 0) return;
    if (std::erase_if(m_done, [id](const TransportAnswer& a) { return a.id == id; }) > 0) return;
    // Running on the worker, or about to end there.
    m_cancelled.push_back(id);
    if (needsWake()) wake();
}

std::vector<TransportAnswer> CurlTransport::poll(int64_t /*frame*/) {
    std::vector<TransportAnswer> out;
    bool wakeWorker = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_started.empty()) {
            if (m_incoming.empty()) {
                m_incoming.swap(m_started);
            } else {
                std::move(m_started.begin(), m_started.end(), std::back_inserter(m_incoming));
                m_started.clear();
            }
            wakeWorker = needsWake();
        }
        out.swap(m_done);
    }
    if (wakeWorker) wake();
    for (const auto& answer : out) m_open.erase(answer.id);
    return out;
}

TransportProgress CurlTransport::progress(uint64_t id) const {
    auto it = m_open.find(id);
    if (it == m_open.end()) return TransportProgress{};
    return TransportProgress{it->second->received.load(std::memory_order_relaxed),
                             it->second->total.load(std::memory_order_relaxed)};
}

size_t CurlTransport::readyCount() const {
    std::lock_guard lock(m_mutex);
    return m_done.size();
}

void CurlTransport::waitForActivity(int timeoutMs) {
    if (m_open.size() == m_started.size() || timeoutMs <= 0) return;
    std::unique_lock lock(m_mutex);
    m_answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_done.empty(); });
}

void CurlTransport::deliver(std::vector<TransportAnswer>& answers) {
    if (answers.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        for (auto& answer : answers) {
            if (std::find(m_cancelled.begin(), m_cancelled.end(), answer.id) != m_cancelled.end()) continue;
            m_done.push_back(std::move(answer));
        }
    }
    answers.clear();
    m_answered.notify_all();
}

// The worker: takes new requests and cancellations, lets curl move every transfer along, hands
// out what ended, then waits on the sockets until curl, a new request or the destructor wakes it.
void CurlTransport::run() {
    yieldToTheFrameThread();
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers;
    Handover incoming;
    std::vector<uint64_t> cancelled;
    std::vector<TransportAnswer> ended;
    auto drop = [&](std::map<uint64_t, std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi(m_multi), it->second->easy);
        return transfers.erase(it);
    };

    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) break;
            incoming.swap(m_incoming);
            cancelled.swap(m_cancelled);
        }
        for (uint64_t id : cancelled) {
            if (auto it = transfers.find(id); it != transfers.end()) drop(it);
        }
        cancelled.clear();

        for (auto& [request, counters] : incoming) {
            auto t = std::make_unique<Transfer>();
            t->id = request.id;
            t->answer.id = request.id;
            t->counters = std::move(counters);
            if (transfers.contains(request.id) || !t->configure(request) ||
                curl_multi_add_handle(multi(m_multi), t->easy) != CURLM_OK) {
                ended.push_back(setUpFailure(request.id));
                continue;
            }
            transfers.emplace(request.id, std::move(t));
        }
        incoming.clear();

        if (!transfers.empty()) {
            int running = 0;
            curl_multi_perform(multi(m_multi), &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi(m_multi), &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                CURLcode result = msg->data.result;  // read before the handle is removed
                if (!t) continue;
                t->finish(result);
                ended.push_back(std::move(t->answer));
                if (auto it = transfers.find(t->id); it != transfers.end()) drop(it);
            }
            for (auto& [id, t] : transfers) t->updateCounters();
        }
        deliver(ended);

        {
            // What came in meanwhile is taken at once; otherwise the next request or
            // cancellation has to wake the worker.
            std::lock_guard lock(m_mutex);
            if (m_stop || !m_incoming.empty() || !m_cancelled.empty()) continue;
            m_workerAwake = false;
        }
        if (curl_multi_poll(multi(m_multi), nullptr, 0, kIdleWaitMs, nullptr) != CURLM_OK) {
            // curl cannot wait on its sockets: look again shortly, or as soon as there is news.
            std::unique_lock lock(m_mutex);
            m_workerWake.wait_for(lock, std::chrono::milliseconds(10),
                                  [this] { return m_stop || !m_incoming.empty() || !m_cancelled.empty(); });
        }
    }
    while (!transfers.empty()) drop(transfers.begin());
}

}  // namespace platform
