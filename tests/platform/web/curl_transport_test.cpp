// The curl transport's worker thread against the loopback server: answers come out of poll() in
// the order they ended, cancelled requests never come out, a request curl refuses fails at
// set-up, many requests at once all arrive, and the transport goes away with transfers running.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/LoopbackServer.h"
#include "platform/web/CurlTransport.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

// Holds the server's answers for a path until the test opens it.
class Gate {
public:
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // On the server's thread; bounded, so a failing test cannot hang the server.
    void wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// A port that is bound but not listening: connections to it are refused. Kept bound so nobody
// else takes it meanwhile.
class ClosedPort {
public:
    ClosedPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~ClosedPort() { ::close(m_fd); }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class CurlTransportTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& [path, gate] : m_gates) gate->open();  // lets the server's threads finish
    }

    // GET <path> answers its own path once the path's gate is open.
    std::string gatedUrl(const std::string& path) {
        auto& gate = m_gates[path];
        gate = std::make_unique<Gate>();
        m_server.route("GET", path, [g = gate.get(), path](const LoopbackRequest&) {
            g->wait();
            return LoopbackResponse{200, {}, path, "text/plain"};
        });
        return m_server.baseUrl() + path;
    }
    void open(const std::string& path) { m_gates.at(path)->open(); }

    void start(CurlTransport& curl, uint64_t id, const std::string& url) {
        curl.start(TransportRequest{id, "GET", url, {}, {}}, 0);
    }

    // Waits until `count` answers wait for poll(), without taking them (bounded).
    static bool waitUntilReady(CurlTransport& curl, size_t count) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (curl.readyCount() < count && Clock::now() < deadline) curl.waitForActivity(5);
        return curl.readyCount() >= count;
    }
    // Polls until answers for `count` requests came out (bounded); the answers in poll order.
    static std::vector<TransportAnswer> collect(CurlTransport& curl, size_t count) {
        std::vector<TransportAnswer> all;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (all.size() < count && Clock::now() < deadline) {
            curl.waitForActivity(20);
            for (auto& a : curl.poll(0)) all.push_back(std::move(a));
        }
        return all;
    }
    // Waits until the server has received `count` requests (bounded).
    bool waitUntilReceived(size_t count) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (m_server.requests().size() < count && Clock::now() < deadline) {
        }
        return m_server.requests().size() >= count;
    }

    static std::vector<uint64_t> ids(const std::vector<TransportAnswer>& answers) {
        std::vector<uint64_t> out;
        for (const auto& a : answers) out.push_back(a.id);
        return out;
    }

    // Before the server: its threads may wait at a gate until the server is gone.
    std::map<std::string, std::unique_ptr<Gate>> m_gates;
    LoopbackServer m_server;
};

TEST_F(CurlTransportTest, OnePollHandsOutAnswersInTheOrderTheyEnded) {
    CurlTransport curl;
    start(curl, 1, gatedUrl("/a"));
    start(curl, 2, gatedUrl("/b"));
    start(curl, 3, gatedUrl("/c"));
    EXPECT_EQ(curl.readyCount(), 0u);
    EXPECT_TRUE(curl.poll(0).empty()) << "nothing is answered before the server answers";  // hands them over

    // Ended as c, a, b: neither the start order nor the id order.
    open("/c");
    ASSERT_TRUE(waitUntilReady(curl, 1));
    open("/a");
    ASSERT_TRUE(waitUntilReady(curl, 2));
    open("/b");
    ASSERT_TRUE(waitUntilReady(curl, 3));
    EXPECT_EQ(curl.runningCount(), 3u) << "answers stay open until polled";

    auto answers = curl.poll(0);
    EXPECT_EQ(ids(answers), (std::vector<uint64_t>{3, 1, 2}));
    for (const auto& a : answers) {
        EXPECT_TRUE(a.answered);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.statusLine, "HTTP/1.1 200 OK");
    }
    EXPECT_EQ(answers[0].body, "/c");
    EXPECT_EQ(curl.runningCount(), 0u);
    EXPECT_TRUE(curl.poll(0).empty()) << "an answer comes out once";
}

TEST_F(CurlTransportTest, ACancelledAnswerNeverComesOut) {
    CurlTransport curl;
    // Ended but not yet polled.
    start(curl, 1, gatedUrl("/finished"));
    start(curl, 2, gatedUrl("/kept"));
    curl.poll(0);
    open("/finished");
    open("/kept");
    ASSERT_TRUE(waitUntilReady(curl, 2));
    curl.cancel(1);
    EXPECT_EQ(curl.readyCount(), 1u);
    EXPECT_EQ(ids(curl.poll(0)), (std::vector<uint64_t>{2}));

    // Still running on the worker: its answer, arriving after the cancel, is dropped.
    start(curl, 3, gatedUrl("/running"));
    curl.poll(0);
    ASSERT_TRUE(waitUntilReceived(3));
    curl.cancel(3);
    open("/running");
    start(curl, 4, gatedUrl("/after"));
    open("/after");
    auto later = collect(curl, 1);
    EXPECT_EQ(ids(later), (std::vector<uint64_t>{4}));

    // Cancelled before the worker got it, and just after it was handed over.
    start(curl, 5, gatedUrl("/early"));
    curl.cancel(5);
    start(curl, 6, gatedUrl("/handed"));
    curl.poll(0);
    curl.cancel(6);
    open("/early");
    open("/handed");
    start(curl, 7, gatedUrl("/last"));
    open("/last");
    EXPECT_EQ(ids(collect(curl, 1)), (std::vector<uint64_t>{7}));
    EXPECT_EQ(curl.runningCount(), 0u);
    curl.cancel(5);   // again, and for an id never started: nothing happens
    curl.cancel(99);
    EXPECT_TRUE(curl.poll(0).empty());
}

TEST_F(CurlTransportTest, ARequestCurlRefusesFailsAtSetUp) {
    CurlTransport curl;
    // Longer than curl takes for a URL.
    start(curl, 1, m_server.baseUrl() + "/" + std::string(9'000'000, 'a'));
    start(curl, 2, gatedUrl("/fine"));
    open("/fine");
    auto answers = collect(curl, 2);
    ASSERT_EQ(ids(answers), (std::vector<uint64_t>{1, 2}));
    EXPECT_FALSE(answers[0].answered);
    EXPECT_EQ(answers[0].status, -1);
    EXPECT_EQ(answers[0].error, "Failed to set up the request");
    EXPECT_TRUE(answers[1].answered);
    EXPECT_EQ(answers[1].body, "/fine");
    EXPECT_EQ(m_server.requests().size(), 1u) << "the refused request never went out";
}

TEST_F(CurlTransportTest, ManyRequestsEachComeOutOnce) {
    CurlTransport curl;
    // A burst at a port that refuses connections: every one ends at once, each exactly once.
    ClosedPort closed;
    constexpr uint64_t kBurst = 200;
    for (uint64_t id = 1; id <= kBurst; ++id) start(curl, id, closed.url());
    EXPECT_EQ(curl.runningCount(), kBurst);
    std::map<uint64_t, int> seen;
    for (const auto& a : collect(curl, kBurst)) {
        ++seen[a.id];
        EXPECT_FALSE(a.answered);
        EXPECT_EQ(a.error, "Cannot connect to destination host");
    }
    EXPECT_EQ(seen.size(), kBurst);
    EXPECT_EQ(curl.runningCount(), 0u);

    // A long stream of answered requests, new ones starting while the worker runs the others.
    // Each on a connection of its own: the loopback server is slow to answer on a kept one.
    m_server.route("GET", "/many", [](const LoopbackRequest& req) {
        return LoopbackResponse{200, {{"Connection", "close"}}, "n=" + req.query, "text/plain"};
    });
    constexpr uint64_t kStream = 300;
    constexpr uint64_t kInFlight = 4;  // what the loopback server takes at once without queueing
    uint64_t next = kBurst + 1;
    const uint64_t end = next + kStream;
    std::vector<TransportAnswer> answers;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (answers.size() < kStream && Clock::now() < deadline) {
        while (next < end && curl.runningCount() < kInFlight) {
            start(curl, next, m_server.baseUrl() + "/many?" + std::to_string(next));
            ++next;
        }
        curl.waitForActivity(20);
        for (auto& a : curl.poll(0)) answers.push_back(std::move(a));
    }
    ASSERT_EQ(answers.size(), kStream);
    seen.clear();
    for (const auto& a : answers) {
        ++seen[a.id];
        EXPECT_TRUE(a.answered) << a.id << ": " << a.error;
        EXPECT_EQ(a.body, "n=" + std::to_string(a.id));
    }
    EXPECT_EQ(seen.size(), kStream);
    EXPECT_EQ(curl.runningCount(), 0u);
}

TEST_F(CurlTransportTest, GoesAwayWithTransfersRunning) {
    const std::string url = gatedUrl("/held");
    {
        // Waiting for the server's answer.
        CurlTransport curl;
        for (uint64_t id = 1; id <= 3; ++id) start(curl, id, url);
        curl.poll(0);
        ASSERT_TRUE(waitUntilReceived(3));
    }
    {
        // Just handed to the worker, and not yet handed over.
        CurlTransport curl;
        for (uint64_t id = 1; id <= 3; ++id) start(curl, id, url);
        curl.poll(0);
        start(curl, 4, url);
    }
    {
        // One ended and unpolled, one running.
        CurlTransport curl;
        start(curl, 1, gatedUrl("/done"));
        start(curl, 2, url);
        curl.poll(0);
        open("/done");
        ASSERT_TRUE(waitUntilReady(curl, 1));
    }
    // The server is still fine afterwards.
    open("/held");
    CurlTransport curl;
    start(curl, 1, url);
    EXPECT_EQ(ids(collect(curl, 1)), (std::vector<uint64_t>{1}));
}

TEST_F(CurlTransportTest, StartingAnIdThatIsStillOpenIsMisuse) {
    CurlTransport curl;
    const std::string url = gatedUrl("/once");
    start(curl, 7, url);
    EXPECT_THROW(start(curl, 7, url), std::logic_error);
    open("/once");
    EXPECT_EQ(ids(collect(curl, 1)), (std::vector<uint64_t>{7}));
    start(curl, 7, url);  // free again once its answer came out
    EXPECT_EQ(ids(collect(curl, 1)), (std::vector<uint64_t>{7}));
}

}  // namespace
