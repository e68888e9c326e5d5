// Time-limited items as countdowns: which item reads which window, windows that grow with a
// second grant and end with their countdown, and the items that have no window.

#include "player/InfiniteItemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/hits/GameUitil.h"
#include "framework/util/CountDownManager.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

using platform::TimeSpan;
using Item = GameItem;
// The tests pass this type whenever they read or remove a countdown directly, so they look at the
// same countdown that StartInfiniteItem creates.
constexpr auto kLocal = CountDownManager::CountDownType::Local;

// Runs the item manager against a real countdown service and an engine with test-controlled time.
// StartApp comes first because the device setting, the analytics and the countdowns are set up on
// the started app. The service is declared after the host, so it is destroyed while the host still
// exists.
class InfiniteItemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::StartApp(host);
        host.runtime().device().isEditor = true;  // errors reach the log
        QuilloraPlugin::RuntimeInit();
        countDowns.Load();
    }
    void TearDown() override { QuilloraPlugin::Reset(); }
    // One frame of the app: the engine steps, then the countdowns' per-frame step.
    void Frame(float dt) {
        // The engine goes first so that the countdown step below already sees the time that passed
        // in this frame.
        host.step(1, dt);
        countDowns.Update();
    }

    platform::TestHost host;
    CountDownManager countDowns;
};

// Written by hand and used by both loops over items below. A new GameItem value is covered by
// neither until it is added here.
constexpr Item kAllItems[] = {
    Item::ItemPreGame_Rainbow,  Item::ItemPreGame_Bomb,      Item::ItemPreGame_Line,    Item::ItemInGame_Hammer,
    Item::ItemInGame_EatLineVer, Item::ItemInGame_EatLineHor, Item::ItemInGame_Resort,   Item::Item_AddStep_LineBomb,
    Item::Item_AddStep_Bomb,    Item::Item_AddStep_FlyBomb,  Item::Item_AddStep_Rainbow, Item::Item_InfiniteRainbow,
    Item::Item_InfiniteHeart,   Item::Item_AddStep,          Item::Item_InfiniteBomb,   Item::Item_InfiniteLine,
    Item::Item_AddOneHeart,     Item::Item_MaxHeart3,        Item::Item_GoldProfile,    Item::Item_GiftForTeam,
    Item::Item_CollectDouble,   Item::Item_TeamLive,         Item::None,
};

// Which items a running window puts in force, for each window on its own.
TEST_F(InfiniteItemManagerTest, EachWindowPutsInForceExactlyItsItems) {
    struct Case {
        Item granted;
        const char* countdown;
        std::vector<Item> inForce;
    };
    // A pre-level booster has no window of its own but shares that of its time-limited
    // counterpart, so a bomb grant puts two items in force. The heart window has no such partner.
    const Case cases[] = {
        {Item::Item_InfiniteRainbow, "FreeRainbow", {Item::ItemPreGame_Rainbow, Item::Item_InfiniteRainbow}},
        {Item::Item_InfiniteBomb, "FreeBomb", {Item::ItemPreGame_Bomb, Item::Item_InfiniteBomb}},
        {Item::Item_InfiniteLine, "FreeFly", {Item::ItemPreGame_Line, Item::Item_InfiniteLine}},
        {Item::Item_InfiniteHeart, "FreeHeartStart", {Item::Item_InfiniteHeart}},
        // The double collect runs on the countdown named by the empty text; no other item reads it.
        {Item::Item_CollectDouble, "", {Item::Item_CollectDouble}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.granted));
        InfiniteItemManager::StartInfiniteItem(c.granted, 30, "Reward");
        EXPECT_TRUE(countDowns.HasCountDown(c.countdown, kLocal));
        // The loop asks about the whole list, not just the expected items, so a window that leaks
        // into an unrelated item fails as well.
        for (Item item : kAllItems) {
            SCOPED_TRACE(ToString(item));
            const bool expected = std::find(c.inForce.begin(), c.inForce.end(), item) != c.inForce.end();
            EXPECT_EQ(InfiniteItemManager::HasInfiniteItem(item), expected);
        }
        // The next case needs a start without windows: a rainbow window still running would put
        // two items in force that the bomb case does not expect.
        countDowns.RemoveCountDown(c.countdown, kLocal);
        Frame(1.0f / 60.0f);
    }
}

TEST_F(InfiniteItemManagerTest, ASecondGrantLengthensTheRunningWindowAndItEndsWithItsCountdown) {
    InfiniteItemManager::StartInfiniteItem(Item::Item_InfiniteBomb, 30, "Shop");
    for (int i = 0; i < 600; ++i) Frame(1.0f);  // ten minutes pass
    InfiniteItemManager::StartInfiniteItem(Item::Item_InfiniteBomb, 30, "");
    // Of the first 30 minutes 10 have passed, leaving 20; the second grant adds its 30 to that
    // remainder, which gives 50. A grant that replaced the window would show 30.
    EXPECT_EQ(countDowns.GetCountDownValue("FreeBomb", kLocal), TimeSpan::fromMinutes(50));
    EXPECT_EQ(InfiniteItemManager::GetInfiniteItemTimeString(Item::ItemPreGame_Bomb), "50:00");

    // The jump leaves exactly one second. The half-second frame still finds the window open with
    // 0.5 s to go, and the full-second frame after it passes the end.
    host.runtime().clocks().advance(TimeSpan::fromMinutes(50) - TimeSpan::fromSeconds(1));
    Frame(0.5f);
    EXPECT_TRUE(InfiniteItemManager::HasInfiniteItem(Item::Item_InfiniteBomb));
    Frame(1.0f);
    EXPECT_FALSE(InfiniteItemManager::HasInfiniteItem(Item::Item_InfiniteBomb));
    EXPECT_FALSE(InfiniteItemManager::HasInfiniteItem(Item::ItemPreGame_Bomb));
    EXPECT_EQ(InfiniteItemManager::GetInfiniteItemTimeString(Item::Item_InfiniteBomb), "00:00:00");

    // Both grants report their own 30 minutes, not the lengthened total, and a grant without a
    // source is booked under "Empty". Comparing the complete list also shows that the end of the
    // window reports nothing.
    std::vector<std::string> reports;
    for (const auto& e : QuilloraPlugin::GA()->Events()) reports.push_back(e.name + "=" + std::to_string(static_cast<int>(*e.value)));
    EXPECT_EQ(reports, (std::vector<std::string>{"Item:InfiniteItem:Get:Item_InfiniteBomb=30", "Resources:Get:InfiniteItem:Shop=30",
                                                 "Item:InfiniteItem:Get:Item_InfiniteBomb=30",
                                                 "Resources:Get:InfiniteItem:Empty=30"}));
}

TEST_F(InfiniteItemManagerTest, AnItemWithoutAWindowStartsNothing) {
    // Cleared so that the error found below can only come from this grant.
    platform::Log::clear();
    InfiniteItemManager::StartInfiniteItem(Item::Item_AddStep, 30, "Reward");
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "Item_AddStep has no unlimited window"));
    EXPECT_FALSE(countDowns.HasCountDown("", kLocal)) << "the double collect must not start";
    EXPECT_EQ(InfiniteItemManager::GetInfiniteItemTimeString(Item::Item_AddStep), "00:00:00");
}

TEST_F(InfiniteItemManagerTest, WindowsAreKeptForTheTimeLimitedItemsAndThePreLevelBoosters) {
    for (Item item : kAllItems) {
        SCOPED_TRACE(ToString(item));
        const int n = static_cast<int>(item);
        // The expectation rests on the numeric order of GameItem: values up to 2 count as
        // pre-level boosters. Renumbering the enum changes what this line demands.
        EXPECT_EQ(InfiniteItemManager::HasWindow(item), GameUitil::IsInfiniteItem(item) || n <= 2);
    }
}

}  // namespace
}  // namespace tovanest
