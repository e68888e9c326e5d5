// The level treasure, which the start-up never makes: runs start only from Monday to Wednesday
// and last to the midnight that closes Wednesday; an ended run pays the steps it reached and did
// not claim, in order, at the next DetectActive; a claimed third step starts no new run; the first
// manager made is the instance and a later one is ignored. Then its window's bar and claim.
#include "events/LevelTreasureManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "events/UILevelTreasure.h"
#include "framework/data/DB.h"
#include "platform/scene/Transform.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/events/EventWindowWorld.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;

// Monday 28 December 2026, 10:00.
const DateTime kMonday(2026, 12, 28, 10, 0, 0);

// Steps of 10, 20 and 30 levels paying 100, 200 and 300 diamonds.
LevelTreasureManager::LevelTreasureConfig Steps() {
    LevelTreasureManager::LevelTreasureConfig config;
    for (int step = 1; step <= 3; ++step) {
        LevelTreasureManager::LevelTreasureTask task;
        task.stageCount = step * 10;
        // Step 2, for example, asks for 20 levels and pays 200. The amounts differ so that a sum
        // names its steps: 300 can only be steps 1 and 2 paid once, or step 3 alone.
        task.rewards.commonReward = {CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, step * 100, 0}};
        config.tasks.push_back(task);
    }
    return config;
}

class LevelTreasure : public testing::EventWindowWorld {
protected:
    // The settings, the player's stage and the stage count stand before the manager is made, and
    // the clock moves last. Stage 40 is above the open level 35 and 60 of the 100 stages lie
    // ahead, so by default nothing but the day decides whether a run starts. No run is started
    // here: each test calls DetectActive when it wants one.
    LevelTreasure() {
        values.OpenLevelTreasureLevel = 35;
        config = Steps();
        LocalUser::Current().AvailabeStage = 40;
        // The stage count is global and outlives the fixture, so the old value is kept for the
        // destructor to put back; otherwise later tests would run with 100.
        s_totalStages = GlobalVars::CurrentStageToRoomConfig.MaxStageCount;
        GlobalVars::CurrentStageToRoomConfig.MaxStageCount = 100;
        treasure = std::make_unique<LevelTreasureManager>();
        MoveTo(kMonday);
    }
    ~LevelTreasure() override {
        treasure.reset();
        GlobalVars::CurrentStageToRoomConfig.MaxStageCount = s_totalStages;
    }

    // The caller gets the address as void*, so the object must be exactly of the type asked for.
    // Types other than this config go to the base class.
    void* Part(std::type_index part) override {
        if (part == std::type_index(typeid(LevelTreasureManager::LevelTreasureConfig))) return &config;
        return EventWindowWorld::Part(part);
    }

    // The clock moves on to `now` and the countdowns' step sees it.
    void MoveTo(DateTime now) {
        At(now, false);
        countDowns->Update();
    }
    // Ends a run by taking its countdown away instead of moving the clock, so a test may stay on
    // the same day. The claimed step and the passed count are not set here; a test that needs them
    // fresh sets them itself.
    void EndTheRun() {
        countDowns->RemoveCountDown(LevelTreasureManager::kTimeKey);
        countDowns->Update();
    }
    // Reads the countdown and not the manager's own flag, so the tests can check that both agree.
    bool Running() const { return countDowns->HasCountDown(LevelTreasureManager::kTimeKey); }

    LevelTreasureManager::LevelTreasureConfig config;
    std::unique_ptr<LevelTreasureManager> treasure;
    static inline int s_totalStages = 0;
};

TEST_F(LevelTreasure, ARunStartsOnlyFromMondayToWednesdayAndEndsAtThursdayMidnight) {
    struct Case {
        const char* day;
        int after;  // days after Monday
        bool starts;
        int secondsLeft;
    };
    // From 10:00 to midnight are 14 hours, 50400 seconds. Monday adds the whole of Tuesday and
    // Wednesday, 172800, which makes 223200; Tuesday adds one day, 136800 in all.
    const Case cases[] = {
        {"Monday", 0, true, 14 * 3600 + 2 * 86400}, {"Tuesday", 1, true, 14 * 3600 + 86400}, {"Wednesday", 2, true, 14 * 3600},
        {"Thursday", 3, false, 0},                  {"Friday", 4, false, 0},                 {"Saturday", 5, false, 0},
        {"Sunday", 6, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Without this, Tuesday would merely go on with Monday's run, which has the same end and
        // so the same time left, and a start on Tuesday itself would go untested.
        EndTheRun();
        MoveTo(kMonday + TimeSpan::fromDays(c.after));
        treasure->DetectActive();
        EXPECT_EQ(treasure->IsActive(), c.starts);
        EXPECT_EQ(Running(), c.starts);
        if (c.starts) {
            EXPECT_EQ(static_cast<int>(countDowns->GetCountDownValue(LevelTreasureManager::kTimeKey).totalSeconds()), c.secondsLeft);
        }
    }
}

TEST_F(LevelTreasure, AMondayRunCountsDownToThursdayAndARunningOneIsNotRestarted) {
    treasure->DetectActive();
    ASSERT_TRUE(Running());
    // The count marks this run: if the next day's DetectActive began a new one with a fresh count,
    // the 12 would be gone.
    treasure->AddPassCount(12);
    MoveTo(kMonday + TimeSpan::fromDays(1));
    treasure->DetectActive();
    EXPECT_EQ(treasure->PassedCount(), 12) << "the run goes on";
    // The two moves stand one second before and one second after the end, so the test leaves open
    // what holds at midnight exactly.
    MoveTo(DateTime(2026, 12, 30, 23, 59, 59));
    EXPECT_TRUE(Running());
    MoveTo(DateTime(2026, 12, 31, 0, 0, 1));
    EXPECT_FALSE(Running()) << "ended at Thursday 00:00";
}

TEST_F(LevelTreasure, AnEndedRunPaysTheStepsItReachedInOrderAtTheNextDetect) {
    treasure->DetectActive();
    // 25 levels pass the marks at 10 and 20 but not the one at 30, hence step 2.
    treasure->AddPassCount(25);
    ASSERT_EQ(treasure->CurrentLevel(), 2);
    // On Thursday no new run may start, so the next DetectActive shows the payment alone, without
    // a fresh run on top of it.
    MoveTo(DateTime(2026, 12, 31, 12, 0, 0));
    ASSERT_FALSE(Running());

    const int money = LocalUser::Current().Money;
    std::vector<int> paid;
    // Notes the step's number where it can be claimed and 0 where it cannot, so the expected 1, 2,
    // 0 also shows which step is refused. It must run before DetectActive, which claims them.
    for (int step = 1; step <= 3; ++step) paid.push_back(treasure->CanGetReward(step) ? step : 0);
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 0}));
    treasure->DetectActive();
    EXPECT_EQ(LocalUser::Current().Money - money, 300) << "steps 1 and 2";
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(DB::GetInt("CollectedRewardLevel", -1), 2);
    EXPECT_TRUE(treasure->needPopUI);
    EXPECT_FALSE(treasure->IsActive()) << "Thursday";

    treasure->DetectActive();
    EXPECT_EQ(LocalUser::Current().Money - money, 300) << "paid once";
}

TEST_F(LevelTreasure, NoRunStartsOnceTheThirdStepIsClaimedOrTooFewStagesLieAhead) {
    struct Case {
        const char* name;
        int stage;
        int collected;
        bool starts;
    };
    // Each refused case fails on one condition only. Of 100 stages, stage 71 leaves 29 ahead, one
    // fewer than the third step's 30, while stage 70 leaves just enough; stage 34 is one below the
    // open level of 35.
    const Case cases[] = {
        {"the third step claimed", 40, 3, false}, {"below the open level", 34, 0, false},
        {"29 stages ahead", 71, 0, false},        {"30 stages ahead", 70, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndTheRun();
        LocalUser::Current().AvailabeStage = c.stage;
        treasure->SetGotRewardLevel(c.collected);
        // With nothing passed there is no reached step to pay, so DetectActive has only the start
        // of a run to decide.
        treasure->SetPassedCount(0);
        treasure->DetectActive();
        EXPECT_EQ(treasure->IsActive(), c.starts);
        EXPECT_EQ(Running(), c.starts);
    }
    // The last case left the event active with every other condition met, so the false below comes
    // from the switch alone.
    flags->ints["CloudSwitchLevelTreasure"] = 0;
    treasure->DetectActive();
    EXPECT_FALSE(treasure->IsActive()) << "the switch off";
}

TEST_F(LevelTreasure, TheFirstManagerIsTheInstanceAndALaterOneIsIgnored) {
    EXPECT_EQ(LevelTreasureManager::instance, treasure.get());
    {
        // The inner block ends this manager's life while the first one still stands, so its
        // destructor is tested too.
        LevelTreasureManager later;
        EXPECT_EQ(LevelTreasureManager::instance, treasure.get());
    }
    EXPECT_EQ(LevelTreasureManager::instance, treasure.get()) << "the later one's end leaves it";
    treasure.reset();
    EXPECT_EQ(LevelTreasureManager::instance, nullptr);
}

TEST_F(LevelTreasure, TheWindowsBarFollowsTheStepsReachedAndItsClaimPaysThem) {
    treasure->DetectActive();
    auto* window = GetOnQuarterSecondShows<UILevelTreasure>();
    struct Case {
        int passed;
        float width;
    };
    // The width moves by whole steps and not by levels: 9 still gives 0, 29 keeps step 2's 480,
    // and 35, past the last mark, stays at step 3's 754.
    for (const Case& c : {Case{0, 0.0f}, Case{9, 0.0f}, Case{10, 238.0f}, Case{29, 480.0f}, Case{35, 754.0f}}) {
        treasure->SetPassedCount(c.passed);
        window->RefreshProgressWidth();
        EXPECT_FLOAT_EQ(window->progress->sizeDelta().x, c.width) << c.passed;
    }
    // Back from 35 to exactly 20, which already counts as step 2. With the count left at 35 the
    // claim would cover step 3 as well and pay 600.
    treasure->SetPassedCount(20);
    manager->Pop(window);
    Step(4);
    ASSERT_TRUE(Shows(window));
    const int money = LocalUser::Current().Money;
    Click(*window, "Panel/GetBtn");
    Step(4);
    EXPECT_EQ(LocalUser::Current().Money - money, 300);
    EXPECT_EQ(treasure->GotRewardLevel(), 2);
    // Two steps are paid by one tap, and they share a single reveal.
    EXPECT_EQ(reveal.opened, 1);
}

}  // namespace
}  // namespace tovanest
