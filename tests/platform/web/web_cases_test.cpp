// One table of request cases, run on the scripted transport and, over real HTTP, on the curl
// transport against the loopback server. Both must give the same outcomes.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TempDir.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "platform/web/WebService.h"

using namespace platform;

namespace {

// The sizes are compared first because this form of std::equal would read past the end of a
// shorter b. The casts are needed because tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// What the far side does for one path.
struct ServerAnswer {
    std::string method;
    std::string path;
    int status = 200;
    std::string body;
    int delayMs = 0;
};

// The far side of a transport: the scripted rules, or the loopback server.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void answer(const ServerAnswer& a) = 0;
    virtual std::string url(const std::string& path) const = 0;
    // A URL whose host accepts no connection.
    virtual std::string closedUrl() = 0;
    // The headers the far side received with the last request to `path`.
    virtual HeaderList receivedHeaders(const std::string& path) const = 0;
};

// Refers to the transport inside the runtime's web service without owning it, so it must not be
// used once the runtime is gone.
class ScriptedBackend : public Backend {
public:
    explicit ScriptedBackend(ScriptedTransport& t) : m_t(t) {}
    // The delay is rounded up to whole frames: 300 ms gives 300 * 60 / 1000 = 18. No delay gives
    // 0, which is raised to 1 because the scripted transport refuses a latency below one frame.
    void answer(const ServerAnswer& a) override {
        // A real server answers with a Date; 60 frames a second stand for the delay.
        int latency = std::max(1, static_cast<int>(std::ceil(a.delayMs * 60.0 / 1000.0)));
        // The rule repeats so that several requests to one path are answered, as on the real
        // server. A one-shot rule would leave the second one without an answer.
        m_t.on(a.method, url(a.path),
               ScriptedAnswer::respond(a.status, a.body, {{"Date", "Mon, 01 Jan 2024 00:00:00 GMT"}}, latency),
               RuleUse::Repeat);
    }
    std::string url(const std::string& path) const override { return "http://scripted.test" + path; }
    // Calling this also adds the rule that makes the URL fail. The error text has to equal the one
    // the curl transport reports, since both are checked against the same table.
    std::string closedUrl() override {
        m_t.on("GET", "http://closed.test/*", ScriptedAnswer::connectionError("Cannot connect to destination host"),
               RuleUse::Repeat);
        return "http://closed.test/";
    }
    HeaderList receivedHeaders(const std::string& path) const override {
        // Walks from the newest entry back, so the last request to the path wins. Entries hold
        // full URLs, hence the call to url().
        for (auto it = m_t.requests().rbegin(); it != m_t.requests().rend(); ++it) {
            if (it->url == url(path)) return it->headers;
        }
        return {};
    }

private:
    ScriptedTransport& m_t;
};

class LoopbackBackend : public Backend {
public:
    ~LoopbackBackend() override {
        // The descriptor stays -1 unless closedUrl() was called, and then there is nothing to
        // close.
        if (m_closedFd >= 0) ::close(m_closedFd);
    }
    void answer(const ServerAnswer& a) override {
        // The handler is kept by the server and runs after this function has returned, so it
        // captures its own copy of the answer.
        m_server.route(a.method, a.path, [a](const LoopbackRequest&) {
            return LoopbackResponse{a.status, {}, a.body, "text/plain"};
        });
        // A status of 0 leaves the route's answer as it is, and the fault only holds it back for
        // the given time.
        if (a.delayMs > 0) m_server.fault(a.path, LoopbackFault{0, a.delayMs, false, {}});
    }
    std::string url(const std::string& path) const override { return m_server.baseUrl() + path; }
    std::string closedUrl() override {
        // A port that is bound but not listening refuses connections; keeping it bound keeps
        // anyone else from taking it during the test.
        m_closedFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        // The port stays 0 from the zero initialisation, so the system picks a free one at bind.
        // getsockname then reads it back for the URL, in network byte order.
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(m_closedFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(m_closedFd, reinterpret_cast<sockaddr*>(&addr), &len);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    }
    HeaderList receivedHeaders(const std::string& path) const override {
        // The local copy gives both iterators the same list, which stays unchanged while it is
        // searched.
        auto log = m_server.requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->path == path) return it->headers;
        }
        return {};
    }

private:
    LoopbackServer m_server;
    int m_closedFd = -1;
};

// Every test in this fixture runs once for each transport kind, against the far side that belongs
// to it. The test bodies use only Backend, so an expectation that holds for one transport alone
// fails in the other run.
class WebCases : public ::testing::TestWithParam<TransportKind> {
protected:
    void SetUp() override {
        RuntimeOptions options;
        options.mode = RunMode::Simulated;
        options.dataDir = m_dir.path().string();
        options.transport = GetParam();
        m_runtime = std::make_unique<Runtime>(options);
        // Points into the runtime, which owns the service. It is valid only until TearDown resets
        // m_runtime.
        m_web = &m_runtime->service<WebService>();
        if (GetParam() == TransportKind::Scripted) {
            m_backend = std::make_unique<ScriptedBackend>(m_web->scripted());
        } else {
            m_backend = std::make_unique<LoopbackBackend>();
        }
    }
    void TearDown() override {
        // The backend goes first because the scripted one holds a reference into the runtime's web
        // service.
        m_backend.reset();
        m_runtime.reset();
    }

    // Steps frames until pred holds, waiting on the network between frames (bounded: no fixed
    // sleeps). False when the frame or real-time budget runs out.
    bool pumpUntil(const std::function<bool()>& pred, int maxFrames = 3000, double seconds = 10.0) {
        // Whichever budget runs out first ends the loop. 3000 frames are 50 seconds of simulated
        // time, while the deadline counts real time.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (pred()) return true;
            // Waiting before the step lets that frame pick up what has just arrived, and gives a
            // real server time to answer instead of racing through the frames.
            m_web->waitForActivity(5);
            m_runtime->step(1.0f / 60.0f);
        }
        // Asked once more because the last step may have fulfilled it after the check at the top
        // of the loop.
        return pred();
    }

    TempDir m_dir{"tovanest-web"};
    std::unique_ptr<Runtime> m_runtime;
    WebService* m_web = nullptr;
    std::unique_ptr<Backend> m_backend;
};

// Filled by position, so the order of the fields matters. status is what the far side sends and
// code is what the request must report; they differ for the closed port, where nothing is sent and
// the code is -1.
struct WireCase {
    const char* name;
    // The request.
    std::string method;
    std::string path;   // "" aims at the closed port
    HeaderList headers;
    std::optional<std::string> body;
    // The far side.
    int status = 200;
    std::string answerBody;
    int delayMs = 0;
    // Expected.
    WebResult result;
    int code;
    std::string error;
    // A lower bound only, since the number of frames that pass during a real delay depends on how
    // fast the loop runs.
    int minFrames = 1;  // frames from send to done, at least
};

// Any other method becomes a GET. Only POST passes a missing body on as missing; PUT turns it into
// an empty string, and DELETE and GET ignore the body.
std::shared_ptr<WebRequest> makeRequest(const std::string& method, const std::string& url,
                                        const std::optional<std::string>& body) {
    if (method == "POST") return Web::post(url, body);
    if (method == "PUT") return Web::put(url, body.value_or(""));
    if (method == "DELETE") return Web::del(url);
    return Web::get(url);
}

TEST_P(WebCases, OutcomesMatchOnBothTransports) {
    // Large enough that curl would normally ask the server to confirm with "Expect: 100-continue".
    const std::string bigBody(1536 * 1024, 'x');
    const std::vector<WireCase> cases = {
        {"200 is a success", "GET", "/hello", {}, {}, 200, "hi there", 0, WebResult::Success, 200, ""},
        {"404 keeps its body", "GET", "/missing", {}, {}, 404, "no such page", 0, WebResult::ProtocolError, 404,
         "HTTP/1.1 404 Not Found"},
        {"500 is a protocol error", "PUT", "/broken", {}, "payload", 500, "oops", 0, WebResult::ProtocolError, 500,
         "HTTP/1.1 500 Internal Server Error"},
        {"closed port", "GET", "", {}, {}, 0, "", 0, WebResult::ConnectionError, -1,
         "Cannot connect to destination host"},
        {"300 ms delay", "GET", "/slow", {}, {}, 200, "late", 300, WebResult::Success, 200, "", 3},
        {"three headers in order", "POST", "/echo",
         {{"X-Zulu", "1"}, {"Content-Type", "application/json"}, {"X-Alpha", "2"}}, bigBody, 201, "made", 0,
         WebResult::Success, 201, ""},
        {"delete without body", "DELETE", "/thing", {{"Authorization", "Bearer t"}}, {}, 200, "gone", 0,
         WebResult::Success, 200, ""},
        {"post of none", "POST", "/empty", {}, std::nullopt, 200, "ok", 0, WebResult::Success, 200, ""},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The closed port gets no answer registered, because no server stands behind it.
        std::string url = c.path.empty() ? m_backend->closedUrl() : m_backend->url(c.path);
        // Has to happen before send(): the scripted transport picks its rule when a request
        // starts, and a rule added later would not be found.
        if (!c.path.empty()) m_backend->answer({c.method, c.path, c.status, c.answerBody, c.delayMs});

        auto request = makeRequest(c.method, url, c.body);
        for (const auto& [n, v] : c.headers) request->setHeader(n, v);
        auto sent = request->send();
        EXPECT_EQ(sent, request);
        // No frame has been stepped since send(), so the difference to doneFrame() below counts
        // from the frame of sending.
        const int64_t sendFrame = m_runtime->frameCount();
        EXPECT_FALSE(request->isDone()) << "nothing completes inside send()";
        EXPECT_EQ(request->result(), WebResult::InProgress);

        // Fatal, because the checks that follow mean nothing for a request that is still running.
        ASSERT_TRUE(pumpUntil([&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_GE(request->doneFrame() - sendFrame, c.minFrames);
        // A connection error has no body, no response headers and no entry at the far side, so
        // none of this applies to the closed port.
        if (c.result != WebResult::ConnectionError) {
            EXPECT_EQ(request->text(), c.answerBody) << "the body stays readable after an error status";
            EXPECT_EQ(request->downloadedBytes(), static_cast<int64_t>(c.answerBody.size()));
            EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
            // Asked for in lower case although the header is named "Date", so the lookup has to
            // ignore case. The loopback backend sets no such header itself; the server adds it.
            auto date = request->responseHeader("date");
            ASSERT_TRUE(date.has_value());
            EXPECT_NE(date->find("GMT"), std::string::npos);

            // Exactly the request's headers in the order set, plus Host and Content-Length.
            HeaderList wire = m_backend->receivedHeaders(c.path);
            HeaderList own;
            for (const auto& h : wire) {
                EXPECT_FALSE(sameName(h.first, "Accept")) << "Accept was sent";
                EXPECT_FALSE(sameName(h.first, "Expect")) << "Expect was sent";
                // Host and Content-Length are left out before comparing, as the scripted far side
                // sees only what the request itself set.
                if (!sameName(h.first, "Host") && !sameName(h.first, "Content-Length")) own.push_back(h);
            }
            EXPECT_EQ(own, c.headers);
        }
    }
}

// The slow request is sent first, so completions reported in the order of sending would fail here.
TEST_P(WebCases, CompletionsComeInCompletionOrder) {
    m_backend->answer({"GET", "/slow", 200, "slow", 300});
    m_backend->answer({"GET", "/fast", 200, "fast", 0});
    std::vector<std::string> order;
    auto slow = Web::get(m_backend->url("/slow"))->send();
    auto fast = Web::get(m_backend->url("/fast"))->send();
    // Both callbacks are attached before the first frame is stepped, so neither completion can
    // come before its callback.
    slow->onCompleted([&](AsyncOperation&) { order.push_back("slow"); });
    fast->onCompleted([&](AsyncOperation&) { order.push_back("fast"); });

    ASSERT_TRUE(pumpUntil([&] { return slow->isDone() && fast->isDone(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    // Strictly less: on the scripted transport the latencies are 1 and 18 frames.
    EXPECT_LT(fast->doneFrame(), slow->doneFrame());
    EXPECT_EQ(slow->text(), "slow");
}

TEST_P(WebCases, DisposeAbortsARunningRequest) {
    m_backend->answer({"GET", "/slow", 200, "slow", 300});
    auto request = Web::get(m_backend->url("/slow"))->send();
    // One frame gets the request under way, while the delay of 300 ms, or 18 scripted frames,
    // keeps it from finishing before it is disposed.
    m_runtime->step(1.0f / 60.0f);
    request->dispose();
    EXPECT_EQ(m_web->runningCount(), 0u);
    // After dispose() both reading the result and sending again throw. isDone() may still be
    // called and stays false, as the last check shows.
    EXPECT_THROW(request->result(), std::logic_error);
    EXPECT_THROW(request->send(), std::logic_error);
    request->dispose();  // idempotent
    // Nothing of the abandoned request turns up later.
    auto next = Web::get(m_backend->url("/slow"))->send();
    // The second request has the same delay and started later, so an answer to the first would
    // have turned up by the time this one is done.
    ASSERT_TRUE(pumpUntil([&] { return next->isDone(); }));
    EXPECT_FALSE(request->isDone());
}

INSTANTIATE_TEST_SUITE_P(Transports, WebCases, ::testing::Values(TransportKind::Scripted, TransportKind::Curl),
                         [](const auto& info) {
                             // The returned text becomes the last part of each test's name, so a
                             // failure shows which transport it happened on. It must be unique for
                             // each parameter.
                             return std::string(info.param == TransportKind::Scripted ? "Scripted" : "Curl");
                         });

}  // namespace
