// The loopback server and the curl transport together, without a runtime: served folders,
// faults, the request log, redirects and refused schemes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TempDir.h"
#include "platform/web/CurlTransport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Runs one request to its end, waiting on the socket (bounded).
TransportAnswer fetch(CurlTransport& curl, const std::string& method, const std::string& url,
                      HeaderList headers = {}, std::optional<std::string> body = {}) {
    // The counter is shared by every test in this program and never goes back, so an id is not
    // used twice even when one transport serves several fetches. A late answer to an earlier
    // request can then not pass for the current one.
    static uint64_t nextId = 1;
    const uint64_t id = nextId++;
    curl.start(TransportRequest{id, method, url, std::move(headers), std::move(body)}, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // One poll may hand out several answers. Those with another id are dropped here, so fetch
        // suits one request at a time and not requests running side by side.
        for (auto& a : curl.poll(0)) {
            if (a.id == id) return a;
        }
        // Reached only when the poll brought nothing for this id. Waiting here keeps the loop from
        // spinning until the ten seconds are over.
        curl.waitForActivity(50);
    }
    // ADD_FAILURE records the failure without leaving the function, which the fatal macros could
    // not do here because fetch returns a value. The caller goes on with a default answer.
    ADD_FAILURE() << "no answer for " << url;
    return {};
}

// Each test gets its own folder, server and transport, so routes, faults and the request log start
// out empty.
class LoopbackServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root / "served" / "sub");
        // The length 9 is two control bytes plus the seven letters of "payload". The temporary
        // stream closes at the end of the statement, so the content is on disk before a request
        // asks for it.
        std::ofstream(m_root / "served" / "sub" / "file.bin", std::ios::binary) << std::string("\x01\x02payload", 9);
        std::ofstream(m_root / "secret.txt") << "secret";
        // The link's own path lies inside the served folder and only its target lies outside, so a
        // check of the path text alone would let it through.
        fs::create_symlink(m_root / "secret.txt", m_root / "served" / "link.txt");
    }
    std::string served() const { return (m_root / "served").string(); }

    TempDir m_temp{"tovanest-loopback"};
    // Initialised from m_temp, which therefore has to be declared first. Members are destroyed in
    // reverse: the transport, then the server, and the folder last.
    const fs::path m_root = m_temp.path();
    LoopbackServer m_server;
    CurlTransport m_curl;
};

TEST_F(LoopbackServerTest, ServesAFolderAndNothingOutsideIt) {
    // What follows the prefix is looked up in the folder: "/files/sub/file.bin" becomes
    // "sub/file.bin".
    m_server.serveDirectory("/files/", served());
    struct Case {
        const char* path;
        int status;
        std::string body;
    };
    // The refused paths lead to a file that exists, so their 403 cannot come from a missing file.
    // With the dots decoded, "sub/../../secret.txt" climbs out of "served" to the file beside it.
    const Case cases[] = {
        {"/files/sub/file.bin", 200, std::string("\x01\x02payload", 9)},
        {"/files/sub/missing.bin", 404, "Not Found"},
        {"/files/sub", 404, "Not Found"},                      // a folder is no file
        {"/files/sub/%2e%2e/%2e%2e/secret.txt", 403, "Forbidden"},  // curl leaves encoded dots alone
        {"/files/link.txt", 403, "Forbidden"},                 // a link pointing out of the folder
        {"/elsewhere", 404, "Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto a = fetch(m_curl, "GET", m_server.baseUrl() + c.path);
        EXPECT_TRUE(a.answered);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, c.body);
    }
}

// An empty result means refused. "../data/x" is refused although it would end up inside the folder
// again, and "a/../../etc/passwd" because it would end at "/srv/etc/passwd". A single dot is
// simply removed.
TEST(LoopbackServerPaths, ContainedPath) {
    const std::string folder = "/srv/data";
    EXPECT_EQ(LoopbackServer::containedPath(folder, "a/b.txt"), "/srv/data/a/b.txt");
    EXPECT_EQ(LoopbackServer::containedPath(folder, "a/./b.txt"), "/srv/data/a/b.txt");
    EXPECT_EQ(LoopbackServer::containedPath(folder, "../data/x"), "");
    EXPECT_EQ(LoopbackServer::containedPath(folder, "a/../../etc/passwd"), "");
    EXPECT_EQ(LoopbackServer::containedPath(folder, "/etc/passwd"), "");
    EXPECT_EQ(LoopbackServer::containedPath(folder, ""), "");
}

TEST_F(LoopbackServerTest, FaultsAndRoutes) {
    // A second route for the same method and path replaces the first, so only "two" is ever
    // answered. The query reaches the handler without its question mark.
    m_server.route("GET", "/r", [](const LoopbackRequest&) { return LoopbackResponse{200, {{"X-Kind", "one"}}, "one"}; });
    m_server.route("GET", "/r", [](const LoopbackRequest& req) {
        return LoopbackResponse{200, {{"X-Kind", "two"}}, "two " + req.query};
    });
    auto a = fetch(m_curl, "GET", m_server.baseUrl() + "/r?x=1");
    EXPECT_EQ(a.body, "two x=1");

    // A fault goes before the route of the same path. Its fields are the status, the delay,
    // whether to drop the connection, and the body.
    m_server.fault("/r", LoopbackFault{503, 0, false, "busy"});
    auto busy = fetch(m_curl, "GET", m_server.baseUrl() + "/r");
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.statusLine, "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(busy.body, "busy");

    // This takes the place of the 503 fault. The connection ends without an answer, which the
    // transport reports as status -1 and an error text.
    m_server.fault("/r", LoopbackFault{0, 0, true, {}});
    auto dropped = fetch(m_curl, "GET", m_server.baseUrl() + "/r");
    EXPECT_FALSE(dropped.answered);
    EXPECT_EQ(dropped.status, -1);
    EXPECT_FALSE(dropped.error.empty());

    // The routes survive this. Without a query the handler's text ends in a blank, hence "two ".
    m_server.clearFaults();
    EXPECT_EQ(fetch(m_curl, "GET", m_server.baseUrl() + "/r").body, "two ");
}

TEST_F(LoopbackServerTest, LogsRequestsWithHeadersInWireOrder) {
    m_server.route("PUT", "/p", [](const LoopbackRequest& req) { return LoopbackResponse{200, {}, req.body}; });
    // The order C, A, B is not alphabetical, so a log or transport that sorted its headers would
    // fail the comparison below.
    auto a = fetch(m_curl, "PUT", m_server.baseUrl() + "/p", {{"X-C", "3"}, {"X-A", "1"}, {"X-B", "2"}},
                   std::string("data"));
    EXPECT_EQ(a.body, "data");
    // A second request over the same connection is read in order as well.
    fetch(m_curl, "PUT", m_server.baseUrl() + "/p", {{"X-B", "2"}, {"X-A", "1"}}, std::string("more"));

    auto log = m_server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "PUT");
    EXPECT_EQ(log[0].path, "/p");
    EXPECT_EQ(log[0].body, "data");
    HeaderList own;
    for (const auto& h : log[0].headers) {
        if (h.first.starts_with("X-")) own.push_back(h);
    }
    EXPECT_EQ(own, (HeaderList{{"X-C", "3"}, {"X-A", "1"}, {"X-B", "2"}}));
    // The lookup ignores case: the header goes out as "Host".
    EXPECT_EQ(log[0].header("host"), "127.0.0.1:" + std::to_string(m_server.port()));
    // Four in all means that curl added nothing else of its own, such as Accept or User-Agent.
    // Host comes first, which puts X-B at index 1.
    EXPECT_EQ(log[1].headers.size(), 4u);  // Host, X-B, X-A, Content-Length
    EXPECT_EQ(log[1].headers[1].first, "X-B");
    m_server.clearRequests();
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(LoopbackServerTest, CurlFollowsRedirectsUpToALimit) {
    m_server.route("GET", "/old", [](const LoopbackRequest&) { return LoopbackResponse{302, {{"Location", "/new"}}, "moved"}; });
    m_server.route("GET", "/new", [](const LoopbackRequest&) { return LoopbackResponse{200, {{"X-Final", "yes"}}, "here"}; });
    m_server.route("GET", "/loop", [](const LoopbackRequest&) { return LoopbackResponse{302, {{"Location", "/loop"}}, ""}; });

    auto moved = fetch(m_curl, "GET", m_server.baseUrl() + "/old");
    EXPECT_TRUE(moved.answered);
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(moved.body, "here");
    // Only the final answer's headers remain.
    bool final = false, location = false;
    // The 302 carried Location and the 200 carries X-Final, so the two flags tell whose headers
    // were kept.
    for (const auto& [n, v] : moved.headers) {
        final |= n == "X-Final";
        location |= n == "Location";
    }
    EXPECT_TRUE(final);
    EXPECT_FALSE(location);

    // Drops the two requests of the redirect above, which would otherwise count towards the 33
    // below.
    m_server.clearRequests();
    auto loop = fetch(m_curl, "GET", m_server.baseUrl() + "/loop");
    EXPECT_FALSE(loop.answered);
    EXPECT_EQ(loop.error, "Redirect limit exceeded");
    EXPECT_EQ(m_server.requests().size(), 33u);  // the first try and 32 redirects
}

TEST_F(LoopbackServerTest, CurlOnlySpeaksHttp) {
    // The file exists and can be read, so the failure and the empty body come from the refused
    // scheme.
    auto file = fetch(m_curl, "GET", "file://" + (m_root / "secret.txt").string());
    EXPECT_FALSE(file.answered);
    EXPECT_EQ(file.status, -1);
    EXPECT_EQ(file.body, "");
    EXPECT_FALSE(file.error.empty());

    auto garbage = fetch(m_curl, "GET", "not a url at all");
    EXPECT_FALSE(garbage.answered);
    EXPECT_FALSE(garbage.error.empty());
}

}  // namespace
