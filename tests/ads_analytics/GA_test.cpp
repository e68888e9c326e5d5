#include "ads_analytics/GA.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

std::vector<std::string> SentNames(const GA& ga) {
    std::vector<std::string> names;
    for (size_t i = 0; i < ga.SentCount(); ++i) names.push_back(ga.Events()[i].name);
    return names;
}

class GATest : public ::testing::Test {
protected:
    void TearDown() override {
        App::OpenAppCount = 0;
        GA::MaxWaiting = GA::kMaxWaiting;
    }
    platform::TestHost host;
};

// Frames of 0.25 s of game time. Nothing leaves before the facade is active; then the oldest
// first, each more than a second after the one before; after a quiet spell the next event leaves
// on the frame after it was queued.
TEST_F(GATest, EventsWaitForActiveThenLeaveOldestFirstOneASecond) {
    GA ga;
    EXPECT_FALSE(ga.Active()) << "the attribution start-up activates it";
    ga.LogEvent("Net:Wifi");
    ga.LogEvent("Ping:Wifi:google", 2.5f);
    ga.LogEvent("Show:UIShop", 3);
    host.step(12, 0.25f);
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 0u);

    ga.SetActive(true);
    std::vector<size_t> sentPerFrame;
    for (int frame = 0; frame < 10; ++frame) {
        ga.Update();
        sentPerFrame.push_back(ga.SentCount());
        host.step(1, 0.25f);
    }
    // Sent at 3.0 s, then at 4.25 s and 5.5 s: "more than" a second apart.
    EXPECT_EQ(sentPerFrame, (std::vector<size_t>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    for (int frame = 0; frame < 5; ++frame) {
        ga.Update();
        host.step(1, 0.25f);
    }
    EXPECT_EQ(SentNames(ga), (std::vector<std::string>{"Net:Wifi", "Ping:Wifi:google", "Show:UIShop"}))
        << "a design event keeps its colons";
    EXPECT_EQ(ga.Events()[1].value, 2.5f);
    EXPECT_EQ(ga.Events()[2].value, 3.0f);
    EXPECT_FALSE(ga.Events()[0].value.has_value());

    host.step(20, 0.25f);  // a quiet spell
    ga.LogEvent("Quiet:After");
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 4u) << "sent on the next frame";
}

// The once-list lives in the store: a later run (a new facade) sends nothing for a reported
// name, and the forms with and without a value share one entry.
TEST_F(GATest, OnceOnlyEventsAreReportedOncePerInstall) {
    {
        GA ga;
        ga.OnceOnlyEvent("Team_FirstJoin", 2.0f);
        ga.OnceOnlyEvent("Team_FirstJoin");
        ASSERT_EQ(ga.Events().size(), 1u);
        EXPECT_EQ(ga.Events()[0].name, "OnceEvent:Normal:Team_FirstJoin");
        EXPECT_EQ(ga.Events()[0].value, 2.0f);
    }
    EXPECT_EQ(DB::GetStringArray(GA::kOnceKey), (std::vector<std::string>{"Team_FirstJoin"}));
    GA later;
    later.OnceOnlyEvent("Team_FirstJoin");
    later.OnceOnlyEvent("Other");
    ASSERT_EQ(later.Events().size(), 1u);
    EXPECT_EQ(later.Events()[0].name, "OnceEvent:Normal:Other");
}

// Steps count on every call, so a repeated or earlier-reported step still raises the numbers of
// the steps after it; a sent step is logged with its number.
TEST_F(GATest, FunnelStepsCarryTheirRunsStepNumber) {
    App::developMode = true;
    App::OpenAppCount = 1;
    {
        GA first;
        first.OnceOnlyStepEvent("GameStart");
        first.OnceOnlyStepEvent("GameStart");
        first.OnceOnlyStepEvent("StartState");
        ASSERT_EQ(first.Events().size(), 2u);
        EXPECT_EQ(first.Events()[0].name, "OnceEvent:OpenApp1:Step:001:GameStart");
        EXPECT_EQ(first.Events()[1].name, "OnceEvent:OpenApp1:Step:003:StartState");
        EXPECT_EQ(first.Events()[1].step, 3);
        EXPECT_EQ(first.Events()[1].value, 1.0f);
        first.SetActive(true);
        host.step(5, 0.25f);
        first.Update();
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "GAStep:1"));
    }
    App::OpenAppCount = 2;
    GA second;
    second.OnceOnlyStepEvent("GameStart");
    second.OnceOnlyStepEvent("StartState");
    second.OnceOnlyStepEvent("Stage2Start");
    ASSERT_EQ(second.Events().size(), 1u);
    EXPECT_EQ(second.Events()[0].name, "OnceEvent:OpenApp2:Step:003:Stage2Start");
    App::developMode = false;
}

TEST_F(GATest, EachDimensionTakesItsFirstValueOfTheRun) {
    GA ga;
    ga.Dimension1("Purchase");
    ga.Dimension1("Organic");
    ga.Dimension3("Day0-5");
    EXPECT_EQ(ga.Dimension(1), "Purchase");
    EXPECT_FALSE(ga.Dimension(2).has_value());
    EXPECT_EQ(ga.Dimension(3), "Day0-5");
}

// A service that never starts cannot grow the queue all run: past the bound the oldest waiting
// events go, and the loss is logged.
TEST_F(GATest, WaitingEventsAreBoundedDroppingTheOldest) {
    GA::MaxWaiting = 3;
    GA ga;
    for (int i = 0; i < 5; ++i) ga.LogEvent("e" + std::to_string(i));
    ASSERT_EQ(ga.Events().size(), 3u);
    EXPECT_EQ(ga.Events()[0].name, "e2");
    EXPECT_EQ(ga.DroppedCount(), 2u);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "waiting events dropped"));
}

TEST_F(GATest, SentEventsAreDroppedOnceManyAreKeptAndLaterOnesStillGo) {
    GA ga;
    ga.SetActive(true);
    for (size_t i = 0; i < GA::kKeptEvents; ++i) {
        host.step(5, 0.25f);
        ga.LogEvent("e" + std::to_string(i));
        ga.Update();
    }
    EXPECT_TRUE(ga.Events().empty()) << "all were sent";
    EXPECT_EQ(ga.SentCount(), 0u);
    host.step(5, 0.25f);
    ga.LogEvent("after");
    ga.Update();
    EXPECT_EQ(ga.SentCount(), 1u);
}

}  // namespace
}  // namespace tovanest
