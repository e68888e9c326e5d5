#include "ads_analytics/GA.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

// Frames of 0.25 s: a send every fourth frame at most.
TEST(GA, QueuedEventsAreSentAtMostOneASecondWhileActive) {
    platform::TestHost host;
    GA ga;
    ga.LogEvent("Net:Wifi");
    ga.LogEvent("Ping:Wifi:google", 2.5f);
    ga.LogEvent("Show:UIShop");
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 1u) << "the first goes at once";
    for (int frame = 0; frame < 3; ++frame) {
        host.step(1, 0.25f);
        ga.Update();
    }
    EXPECT_EQ(ga.SentCount(), 1u);
    host.step(1, 0.25f);
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 2u);

    ga.active = false;
    host.step(8, 0.25f);
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 2u) << "an inactive facade holds its queue";
    ga.active = true;
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 3u);

    ASSERT_EQ(ga.Events().size(), 3u);
    EXPECT_EQ(ga.Events()[1].name, "Ping:Wifi:google");
    EXPECT_EQ(ga.Events()[1].value, 2.5f);
    EXPECT_FALSE(ga.Events()[0].value.has_value());
}

TEST(GA, SentEventsAreDroppedOnceManyAreKeptAndLaterOnesStillGo) {
    platform::TestHost host;
    GA ga;
    for (size_t i = 0; i < GA::kKeptEvents; ++i) {
        ga.LogEvent("e" + std::to_string(i));
        ga.Update();
        host.step(1, 1.0f);
    }
    EXPECT_TRUE(ga.Events().empty()) << "all were sent";
    EXPECT_EQ(ga.SentCount(), 0u);
    ga.LogEvent("after");
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 1u);
}

}  // namespace
}  // namespace tovanest
