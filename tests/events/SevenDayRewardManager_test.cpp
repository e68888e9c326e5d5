// The seven-day reward: a claim once per login day on which the home is entered while the
// feature is active, kept until it is made; one day of progress per claim, whatever days lie
// between; off for good after the seventh; off, with the length error logged, while the settings
// lack a day's reward. Then its window: the day cells, the claim that pays the next day and opens
// the reveal, and the close buttons that do nothing while a claim waits.
#include "events/SevenDayRewardManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "events/UISevenDayReward.h"
#include "framework/data/DB.h"
#include "platform/anim/Animation.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "tests/events/EventWindowWorld.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;

// Monday 28 December 2026, 09:00.
const DateTime kMonday(2026, 12, 28, 9, 0, 0);

// Day n pays n × 10 diamonds.
SevenDayRewardManager::SevenDayRewardConfig Days(int count) {
    SevenDayRewardManager::SevenDayRewardConfig config;
    for (int day = 1; day <= count; ++day) {
        CommonRewards rewards;
        rewards.commonReward = {CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, day * 10, 0}};
        config.rewards.push_back(rewards);
    }
    return config;
}

class SevenDayReward : public testing::EventWindowWorld {
protected:
    SevenDayReward() {
        values.OpenSevenDayRewardLevel = 20;
        config = Days(7);
        LocalUser::Current().AvailabeStage = 20;
        seven = std::make_unique<SevenDayRewardManager>();
        At(kMonday);
    }

    void* Part(std::type_index part) override {
        if (part == std::type_index(typeid(SevenDayRewardManager::SevenDayRewardConfig))) return &config;
        return EventWindowWorld::Part(part);
    }

    // The player comes back `days` days after Monday and enters the home map.
    void VisitOn(int days, int hours = 0) {
        At(kMonday + TimeSpan::fromDays(days) + TimeSpan::fromHours(hours));
        seven->DetectActive();
    }
    // A claim, as the window's claim makes it; the diamonds it paid.
    int Claim() {
        const int before = LocalUser::Current().Money;
        EXPECT_TRUE(seven->Collect());
        seven->DetectActive();
        return LocalUser::Current().Money - before;
    }

    SevenDayRewardManager::SevenDayRewardConfig config;
    std::unique_ptr<SevenDayRewardManager> seven;
};

TEST_F(SevenDayReward, AClaimComesOncePerLoginDayAndSkippedDaysLoseNoProgress) {
    VisitOn(0);
    ASSERT_TRUE(seven->IsActive());
    EXPECT_TRUE(seven->NeedPop());
    EXPECT_EQ(Claim(), 10) << "day 1's reward";
    EXPECT_FALSE(seven->NeedPop());

    VisitOn(0, 5);
    EXPECT_FALSE(seven->NeedPop()) << "the same day's second visit";

    // Three days away: the next visit gives day 2, not day 5.
    VisitOn(4);
    EXPECT_TRUE(seven->NeedPop());
    EXPECT_EQ(seven->CurProgress(), 1);
    EXPECT_EQ(Claim(), 20);
    EXPECT_EQ(DB::GetInt(SevenDayRewardManager::kProgressKey, 0), 2) << "stored at once";

    // A claim that waits is kept over days without a visit and is not doubled by the next one.
    VisitOn(5);
    VisitOn(9);
    EXPECT_TRUE(seven->CanCollect());
    EXPECT_EQ(Claim(), 30);
    EXPECT_FALSE(seven->Collect()) << "no claim waits";
    EXPECT_EQ(seven->CurProgress(), 3);
}

TEST_F(SevenDayReward, TheSeventhClaimTurnsTheFeatureOffForGood) {
    for (int day = 0; day < 7; ++day) {
        VisitOn(day);
        ASSERT_TRUE(seven->NeedPop()) << "day " << day + 1;
        EXPECT_EQ(Claim(), (day + 1) * 10);
    }
    EXPECT_FALSE(seven->IsActive());
    VisitOn(8);
    EXPECT_FALSE(seven->IsActive());
    EXPECT_FALSE(seven->CanCollect()) << "no claim is set any more";
    EXPECT_EQ(seven->CurProgress(), 7);
}

TEST_F(SevenDayReward, ItOpensAtItsLevelAndAPlayerWhoReachesItThatDayStillGetsTheDaysClaim) {
    LocalUser::Current().AvailabeStage = 19;
    VisitOn(0);
    EXPECT_FALSE(seven->IsActive());
    EXPECT_FALSE(seven->CanCollect());
    LocalUser::Current().AvailabeStage = 20;
    seven->DetectActive();
    EXPECT_TRUE(seven->NeedPop()) << "the day's gate was not used below the level";

    flags->ints["CloudSwitchSevenDayReward"] = 0;
    seven->DetectActive();
    EXPECT_FALSE(seven->IsActive()) << "the switch off";
    EXPECT_FALSE(seven->NeedPop());
}

// A list shorter than seven days (or a day with no reward) keeps the feature off with the error
// logged, until every day has one; the cells and the claim never see a day without.
TEST_F(SevenDayReward, ASettingsListShortOfSevenDaysKeepsTheFeatureOff) {
    struct Case {
        const char* name;
        int days;
        bool emptyDay3;
        const char* logged;
    };
    const Case cases[] = {
        {"six days", 6, false, "7日奖励配置长度不足7天，请检查配置！"},
        {"none", 0, false, "7日奖励配置长度不足1天，请检查配置！"},
        {"an empty third day", 7, true, "day 3 of the seven-day reward has no reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config = Days(c.days);
        if (c.emptyDay3) config.rewards[2].commonReward.clear();
        platform::Log::clear();
        VisitOn(0);
        EXPECT_FALSE(seven->IsActive());
        EXPECT_FALSE(seven->NeedPop());
        EXPECT_TRUE(Logged(c.logged));
    }
    EXPECT_EQ(seven->GetRewards(8), nullptr);
    EXPECT_TRUE(Logged("7日奖励配置长度不足8天，请检查配置！"));

    config = Days(7);
    seven->DetectActive();
    EXPECT_TRUE(seven->IsActive()) << "all seven days have a reward again";
    EXPECT_TRUE(seven->NeedPop()) << "the day's claim was not spent while off";
}

TEST_F(SevenDayReward, TodayIsTheNextDayWhileAClaimWaitsAndTheLastClaimedOtherwise) {
    seven->SetCurProgress(2);
    struct Case {
        bool waits;
        int day;
        bool collected, today;
    };
    const Case cases[] = {
        {true, 2, true, false}, {true, 3, false, true}, {true, 4, false, false},
        {false, 2, true, true}, {false, 3, false, false},
    };
    for (const Case& c : cases) {
        seven->SetCanCollect(c.waits);
        EXPECT_EQ(seven->IsCollected(c.day), c.collected) << c.waits << " day " << c.day;
        EXPECT_EQ(seven->IsToday(c.day), c.today) << c.waits << " day " << c.day;
    }
    EXPECT_EQ(seven->GetRewards(0), &config.rewards[2]) << "0: the next day";
    EXPECT_EQ(LocalUser::Current().SevenDayProgress, 2);
    EXPECT_EQ(DB::GetInt(SevenDayRewardManager::kProgressKey, 0), 2);
}

// The window over the game's template, tapped as a finger taps.
class SevenDayRewardWindow : public SevenDayReward {
protected:
    UISevenDayReward* Open() {
        auto* window = GetOnQuarterSecondShows<UISevenDayReward>();
        manager->Pop(window);
        Step(4);
        EXPECT_TRUE(Shows(window));
        return window;
    }
    std::string Text(UISevenDayReward& window, int day, const char* name) {
        auto* label = UIWindow::GetChildComponent<platform::Text>(name, UIWindow::Find("Day" + std::to_string(day), window.transform.get()));
        return label != nullptr ? label->text() : "<none>";
    }
};

TEST_F(SevenDayRewardWindow, WhileAClaimWaitsOnlyTheClaimClosesItAndPaysTheNextDay) {
    seven->SetCurProgress(1);
    VisitOn(2);
    UISevenDayReward* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(NodeShown(*window, "ButtonGet"));
    EXPECT_FALSE(NodeShown(*window, "ButtonGrey"));
    EXPECT_FALSE(NodeShown(*window, "ButtonClose"));
    EXPECT_TRUE(NodeShown(*window, "Day1/Collected"));
    EXPECT_FALSE(NodeShown(*window, "Day2/Collected"));
    EXPECT_EQ(Text(*window, 2, "ItemCount"), "x20");
    EXPECT_TRUE(window->Day(2).isToday);
    ASSERT_NE(window->Day(2).animation, nullptr);
    EXPECT_TRUE(window->Day(2).animation->isPlaying("AniUISevenDayReward_show")) << "today's cell plays its clip";
    EXPECT_TRUE(window->midBg->isPlaying("AniUISevenDayReward_Idle"));

    // A tap beside the panel and the back key leave it up.
    Click(*window, "UnderBtn");
    window->TriggerBackKey();
    Step(4);
    EXPECT_TRUE(Shows(window));
    EXPECT_EQ(seven->CurProgress(), 1);

    const int money = LocalUser::Current().Money;
    Click(*window, "Panel/ButtonGet");
    Step(4);
    EXPECT_EQ(LocalUser::Current().Money - money, 20) << "day 2's reward";
    EXPECT_EQ(seven->CurProgress(), 2);
    EXPECT_FALSE(seven->CanCollect());
    EXPECT_EQ(reveal.opened, 1) << "the reveal takes the window's place";
}

TEST_F(SevenDayRewardWindow, WithNoClaimTheGreyButtonTellsToComeBackAndTheCloseButtonsClose) {
    seven->SetCurProgress(3);
    VisitOn(0);
    seven->SetCanCollect(false);
    UISevenDayReward* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(NodeShown(*window, "ButtonGet"));
    EXPECT_TRUE(NodeShown(*window, "ButtonGrey"));
    EXPECT_TRUE(window->Day(3).isToday) << "the last day claimed";
    EXPECT_TRUE(NodeShown(*window, "Day3/Collected"));
    EXPECT_EQ(Text(*window, 3, "ItemCount"), "") << "a claimed day shows no count";
    EXPECT_EQ(Text(*window, 5, "ItemCount"), "x50");

    Click(*window, "Panel/ButtonClose");
    Step(4);
    EXPECT_NE(window->GetState(), UIWindowManager::UIWindowState::Show);
    EXPECT_EQ(seven->CurProgress(), 3);
}

}  // namespace
}  // namespace tovanest
