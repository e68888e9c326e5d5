/*
 * Tests the static Log: capture into entries, search by level and substring, frame numbers, sinks
 * and echo to stderr. Capture, echo, frame source and sinks are global and outlive a test, so the
 * fixture resets the first three, while sinks are taken off by the tests that add them. Sinks
 * receive entries even while capture is off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Log.h"

using namespace platform;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        // An empty function removes the source. One that captured a test's local variable would
        // otherwise be called after that variable is gone.
        Log::setFrameSource({});
        Log::setEcho(false);
        Log::setCapture(false);
        Log::clear();
    }
};

}  // namespace

TEST_F(LogTest, CapturedEntriesAreMatchedByLevelAndSubstring) {
    Log::info("loaded bundle ui/home");
    Log::warning("slow frame");
    Log::error("bundle ui/shop failed");
    Log::write(LogLevel::Error, "bundle ui/shop failed again");

    ASSERT_EQ(Log::entries().size(), 4u);
    EXPECT_EQ(Log::entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(Log::entries()[1].text, "slow frame");

    struct Case {
        LogLevel level;
        const char* substring;
        size_t count;
    };
    // Matching is case-sensitive, and an empty substring matches each entry of the level: "bundle"
    // at Error counts 2 of the four entries, "Bundle" at Info counts 0.
    const std::vector<Case> cases = {
        {LogLevel::Info, "bundle", 1},     {LogLevel::Error, "bundle", 2},  {LogLevel::Error, "again", 1},
        {LogLevel::Warning, "bundle", 0},  {LogLevel::Info, "Bundle", 0},   {LogLevel::Warning, "", 1},
        {LogLevel::Error, "shop failed", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(toString(c.level)) + " '" + c.substring + "'");
        EXPECT_EQ(Log::count(c.level, c.substring), c.count);
        EXPECT_EQ(Log::contains(c.level, c.substring), c.count > 0);
    }

    Log::clear();
    EXPECT_TRUE(Log::entries().empty());
    EXPECT_FALSE(Log::contains(LogLevel::Error, ""));
}

TEST_F(LogTest, NothingIsKeptWhileCaptureIsOff) {
    Log::setCapture(false);
    Log::error("not kept");
    Log::setCapture(true);
    Log::error("kept");
    EXPECT_FALSE(Log::contains(LogLevel::Error, "not kept"));
    // "not kept" contains "kept" too, so a count of 1 also shows that the first message did not
    // come back.
    EXPECT_EQ(Log::count(LogLevel::Error, "kept"), 1u);
}

TEST_F(LogTest, EntriesCarryTheFrameOfTheFrameSource) {
    Log::info("before any frame source");
    int64_t frame = 0;
    // Captured by reference, so the number is read when an entry is logged; without a source,
    // entries carry frame 0.
    Log::setFrameSource([&] { return frame; });
    frame = 1;
    Log::info("first");
    frame = 42;
    Log::warning("later");
    Log::setFrameSource({});
    Log::info("after");

    std::vector<int64_t> frames;
    for (const auto& e : Log::entries()) frames.push_back(e.frame);
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 1, 42, 0}));
}

TEST_F(LogTest, SinksSeeEveryEntryUntilRemoved) {
    Log::setCapture(false);
    std::vector<std::string> seen;
    int id = Log::addSink([&](const LogEntry& e) { seen.push_back(std::string(toString(e.level)) + ":" + e.text); });
    Log::info("a");
    Log::error("b");
    Log::removeSink(id);
    Log::info("c");
    Log::removeSink(id);  // removing twice is harmless
    EXPECT_EQ(seen, (std::vector<std::string>{"Info:a", "Error:b"}));
}

TEST_F(LogTest, SinksMayRemoveThemselvesOrOthersWhileCalled) {
    std::vector<std::string> calls;
    int second = 0;
    int first = 0;
    // The ids are captured by reference because addSink returns them only after the lambda exists.
    // For x, first runs, second is removed before its turn and third is still reached; for y only
    // third is left, giving first, third, third.
    first = Log::addSink([&](const LogEntry&) {
        calls.push_back("first");
        Log::removeSink(first);   // destroys the running sink's own slot
        Log::removeSink(second);  // and one not yet called for this entry
    });
    second = Log::addSink([&](const LogEntry&) { calls.push_back("second"); });
    int third = Log::addSink([&](const LogEntry&) { calls.push_back("third"); });
    Log::info("x");
    Log::info("y");
    Log::removeSink(third);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST_F(LogTest, EchoWritesLevelFrameAndFullText) {
    Log::setFrameSource([] { return int64_t{7}; });
    Log::setEcho(true);
    testing::internal::CaptureStderr();
    Log::warning(std::string("odd\0text", 8));
    std::string out = testing::internal::GetCapturedStderr();
    Log::setEcho(false);
    // The length is spelled out so that the NUL counts: 13 bytes of prefix, 8 of text and the
    // newline make 22.
    EXPECT_EQ(out, std::string("[7] Warning: odd\0text\n", 22));
}
