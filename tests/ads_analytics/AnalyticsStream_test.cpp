#include "ads_analytics/AnalyticsStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/scene/FileQueue.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

class AnalyticsStreamTest : public ::testing::Test {
protected:
    void TearDown() override { AnalyticsStream::Close(); }
    // The file as the worker has written it so far.
    std::string File() {
        platform::FileQueue::current().flush();
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    platform::TestHost host;
    std::string path = host.dataDir() + "/" + AnalyticsStream::kFileName;
};

// One line per report: service, kind, name and the parameters as a JSON object, in their order;
// what would break the line or the object is escaped.
TEST_F(AnalyticsStreamTest, ALineHoldsTheServiceKindNameAndParameters) {
    struct Case {
        const char* what;
        AnalyticsStream::Parameters parameters;
        std::string name;
        std::string line;
    };
    const Case cases[] = {
        {"no parameters", {}, "Net:Wifi", "GA\tdesign\tNet:Wifi\t{}\n"},
        {"in their order", {{"b", "2"}, {"a", "1"}}, "level_end", "GA\tdesign\tlevel_end\t{\"b\":\"2\",\"a\":\"1\"}\n"},
        {"quotes and breaks", {{"say \"hi\"", "a\\b\nc\td"}}, "x", "GA\tdesign\tx\t{\"say \\\"hi\\\"\":\"a\\\\b\\nc\\td\"}\n"},
        {"a tab in the name", {}, "one\ttwo\nthree", "GA\tdesign\tone two three\t{}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AnalyticsStream::Line("GA", "design", c.name, c.parameters), c.line);
    }
}

// Closed, nothing is kept. Open, every report is kept at once and the file is written anew on the
// worker at most once a second of game time while reports come in, and once more at the close.
TEST_F(AnalyticsStreamTest, TheFileIsWrittenOffTheFrameAtMostOnceASecondAndAtTheClose) {
    AnalyticsStream::Record("GA", "design", "before");
    EXPECT_FALSE(AnalyticsStream::IsOpen());
    EXPECT_EQ(AnalyticsStream::LineCount(), 0u);

    std::ofstream(path) << "an earlier run's stream\n";
    AnalyticsStream::Open(path);
    EXPECT_EQ(File(), "") << "a new run starts a new stream";
    AnalyticsStream::Record("GA", "design", "first");
    host.step(30);  // half a second
    AnalyticsStream::Record("GA", "design", "second");
    EXPECT_EQ(AnalyticsStream::LineCount(), 2u);
    EXPECT_EQ(File(), "") << "not yet a second since the last write";
    host.step(31);
    AnalyticsStream::Record("Firebase", "event", "third", {{"level", "1"}});
    const std::string three = "GA\tdesign\tfirst\t{}\nGA\tdesign\tsecond\t{}\nFirebase\tevent\tthird\t{\"level\":\"1\"}\n";
    EXPECT_EQ(File(), three);
    AnalyticsStream::Record("GA", "design", "fourth");
    EXPECT_EQ(File(), three);
    AnalyticsStream::Close();
    EXPECT_EQ(File(), three + "GA\tdesign\tfourth\t{}\n");
    EXPECT_FALSE(AnalyticsStream::IsOpen());
    AnalyticsStream::Record("GA", "design", "after");
    EXPECT_EQ(File(), three + "GA\tdesign\tfourth\t{}\n");
}

}  // namespace
}  // namespace tovanest
