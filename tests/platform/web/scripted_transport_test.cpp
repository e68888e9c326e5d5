// The scripted transport on its own: rule matching, one-shot and repeating rules, timing and
// the request log.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/web/ScriptedTransport.h"

using namespace platform;

namespace {

// Leaving out the body gives nullopt, which the transport keeps apart from an empty string.
TransportRequest request(uint64_t id, std::string method, std::string url, HeaderList headers = {},
                         std::optional<std::string> body = {}) {
    return TransportRequest{id, std::move(method), std::move(url), std::move(headers), std::move(body)};
}

TEST(ScriptedTransport, PatternMatching) {
    struct Case {
        const char* pattern;
        const char* url;
        bool match;
    };
    // The star also stands for nothing at all: "x*" matches "x" itself. Without a star the whole
    // URL has to be equal, so neither a longer nor a shorter one matches.
    const Case cases[] = {
        {"http://a.test/x", "http://a.test/x", true},
        {"http://a.test/x", "http://a.test/x/y", false},
        {"http://a.test/x", "http://a.test/", false},
        {"http://a.test/x*", "http://a.test/x", true},
        {"http://a.test/x*", "http://a.test/xyz?q=1", true},
        {"http://a.test/x*", "http://a.test/", false},
        {"*", "anything", true},
        {"http://a.test/*x", "http://a.test/*x", true},  // only a final star is a wildcard
        {"http://a.test/*x", "http://a.test/yx", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptedTransport::matches(c.pattern, c.url), c.match) << c.pattern << " vs " << c.url;
    }
}

// Rules are tried in the order they were added, among those whose method and pattern both fit.
// Without RuleUse::Repeat a rule serves one request and is then gone.
TEST(ScriptedTransport, FirstMatchWinsAndOneShotRulesAreUsedUp) {
    ScriptedTransport t;
    t.on("GET", "http://a.test/*", ScriptedAnswer::respond(200, "first"));
    t.on("GET", "http://a.test/*", ScriptedAnswer::respond(201, "repeat"), RuleUse::Repeat);
    t.on("POST", "http://a.test/*", ScriptedAnswer::respond(202, "post"));

    t.start(request(1, "GET", "http://a.test/1"), 0);
    t.start(request(2, "GET", "http://a.test/2"), 0);
    t.start(request(3, "GET", "http://a.test/3"), 0);
    t.start(request(4, "POST", "http://a.test/4", {}, std::string("b")), 0);
    t.start(request(5, "PUT", "http://a.test/5"), 0);  // no PUT rule
    // A rule is used up when the request starts, not when its answer is polled. Request 1 took the
    // first rule and request 4 the POST rule, which leaves the repeating one of the three.
    EXPECT_EQ(t.ruleCount(), 1u);

    auto answers = t.poll(1);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].body, "first");
    EXPECT_EQ(answers[1].body, "repeat");
    EXPECT_EQ(answers[2].body, "repeat");
    EXPECT_EQ(answers[3].status, 202);
    // A request without a rule does not fail in start(). It comes out of poll() like the others,
    // as an unanswered request whose error names the URL.
    EXPECT_FALSE(answers[4].answered);
    EXPECT_EQ(answers[4].error, "No scripted answer for http://a.test/5");
    EXPECT_EQ(answers[0].statusLine, "HTTP/1.1 200 OK");
}

TEST(ScriptedTransport, AnswersComeInDueOrderNeverBeforeTheNextFrame) {
    ScriptedTransport t;
    t.on("GET", "http://a.test/slow", ScriptedAnswer::respond(200, "slow", {}, 3));
    t.on("GET", "http://a.test/fast", ScriptedAnswer::respond(200, "fast", {}, 1));
    t.on("GET", "http://a.test/also", ScriptedAnswer::respond(200, "also", {}, 3));
    t.on("GET", "http://a.test/cut", ScriptedAnswer::respond(200, "cut", {}, 1));
    // An answer is due at its start frame plus its latency: slow at 10 + 3 = 13, fast at 11 + 1 =
    // 12, also at 10 + 3 = 13, and cut at 10 + 1 = 11.
    t.start(request(1, "GET", "http://a.test/slow"), 10);
    t.start(request(2, "GET", "http://a.test/fast"), 11);
    t.start(request(3, "GET", "http://a.test/also"), 10);
    t.start(request(4, "GET", "http://a.test/cut"), 10);
    t.cancel(4);

    EXPECT_TRUE(t.poll(10).empty());
    // Only the cancelled request would have been due by now, so an empty result shows that the
    // cancel worked.
    auto frame11 = t.poll(11);
    EXPECT_TRUE(frame11.empty());
    auto frame13 = t.poll(13);  // a late poll hands out everything due, earliest first
    ASSERT_EQ(frame13.size(), 3u);
    // Request 2 was due at 12 and goes first. Requests 1 and 3 are both due at 13, and the one
    // started earlier leads.
    EXPECT_EQ(frame13[0].id, 2u);
    EXPECT_EQ(frame13[1].id, 1u);
    EXPECT_EQ(frame13[2].id, 3u);
}

TEST(ScriptedTransport, LatencyBelowOneFrameIsRefused) {
    ScriptedTransport t;
    // The refusal comes from on(), before any request is started. An answer that never arrives has
    // no due frame and is accepted.
    EXPECT_THROW(t.on("GET", "x", ScriptedAnswer::respond(200, "", {}, 0)), std::invalid_argument);
    EXPECT_THROW(t.on("GET", "x", ScriptedAnswer::connectionError("e", -1)), std::invalid_argument);
    EXPECT_NO_THROW(t.on("GET", "x", ScriptedAnswer::never()));
}

TEST(ScriptedTransport, LogsEveryRequest) {
    ScriptedTransport t;
    t.on("POST", "http://a.test/p", ScriptedAnswer::respond(200));
    // Requests are logged as they start, with or without a matching rule, so no poll is needed
    // here. The frame is the one passed to start().
    t.start(request(1, "POST", "http://a.test/p", {{"B", "2"}, {"A", "1"}}, std::string("body")), 7);
    t.start(request(2, "GET", "http://a.test/unmatched"), 8);
    ASSERT_EQ(t.requests().size(), 2u);
    const auto& first = t.requests()[0];
    EXPECT_EQ(first.frame, 7);
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.url, "http://a.test/p");
    EXPECT_EQ(first.headers, (HeaderList{{"B", "2"}, {"A", "1"}}));
    EXPECT_EQ(first.body, "body");
    EXPECT_EQ(t.requests()[1].body, std::nullopt);
}

}  // namespace
