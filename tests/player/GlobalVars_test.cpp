/*
 * Checks the game-wide rules for play time, released stages, the rate-us question, the daily
 * reward, the next Friday and the win screen speed. A test puts its inputs into the key-value
 * store, the app settings, the current user or a set of scripted flags, calls the static function
 * and reads back the answer or the stored keys. Settings, user, flags and the current release are
 * shared statics, so what a test changes there has to be put back, either by the test or in
 * TearDown. Time passes only when a test moves the host clock.
 */
#include "player/GlobalVars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "platform/device/DeviceProfile.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "player/LocalUser.h"
#include "tests/player/PlayerTestSupport.h"

namespace tovanest {
namespace {

// TearDown clears the two statics that the release and rate-us tests fill. The user and the flags
// are restored by the tests that change them.
class GlobalVarsTest : public ::testing::Test {
protected:
    void TearDown() override {
        TovanesteApp::SettingData.reset();
        GlobalVars::CurrentStageToRoomConfig = {};
    }
    // Moves the clock without running a frame. A negative value sets it back.
    void AdvanceClock(double seconds) { host.runtime().clocks().advance(platform::TimeSpan::fromSeconds(seconds)); }
    platform::TestHost host;
};

TEST_F(GlobalVarsTest, PlayTimeAddsTheWholeSecondsSinceTheLastCheck) {
    GlobalVars::RefreshPlayTime();  // no check yet: nothing to add, the check starts
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 0);
    EXPECT_EQ(DB::GetLong("LastCheckPlayTimeTime", 0), platform::DateTime::now().ticks());

    // The part of a second is dropped: 90.9 s add 90.
    AdvanceClock(90.9);
    GlobalVars::RefreshPlayTime();
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 90);

    AdvanceClock(30);
    // Moves the check to now without adding, so the 30 s before it are lost and only the next 5 s
    // count: 90 + 5 = 95.
    GlobalVars::RefreshCheckPlayTime();  // a resume: the time away is not counted
    AdvanceClock(5);
    GlobalVars::RefreshPlayTime();
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 95);

    // A negative span adds nothing, but the check still moves to the earlier time. Otherwise no
    // play time would count until the clock had caught up the hour.
    AdvanceClock(-3600);  // the device clock set back
    GlobalVars::RefreshPlayTime();
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 95);
    EXPECT_EQ(DB::GetLong("LastCheckPlayTimeTime", 0), platform::DateTime::now().ticks());
}

// On 2024-01-01 the schedule's first release (after 2024-01-03) is still ahead: the default
// release of 200 stages is in force.
TEST_F(GlobalVarsTest, ReleasedStagesNeverShrink) {
    TovanestSettingData settings;
    settings.DefaultStageToRoom = {200, 6};
    settings.StageToRoomConfig.upgradeDate = "2024-01-03";
    settings.StageToRoomConfig.upgradePeriod = 2;
    settings.StageToRoomConfig.list = {{240, 7}, {280, 8}};
    TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
    struct Case {
        int stored;  // -1: nothing stored
        int stages;
        int rooms;
        int storedAfter;
    };
    // The larger of the stored and the released count wins and is stored. A stored 150 rises to
    // 200, while a stored 280 stays and takes its 8 rooms from the matching entry of the list.
    const Case cases[] = {{-1, 200, 6, 200}, {200, 200, 6, 200}, {150, 200, 6, 200}, {280, 280, 8, 280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) {
            // Removes what an earlier case stored, so that this one starts like a first run.
            DB::DeleteKey("LastMaxStageNum");
        } else {
            DB::SetInt("LastMaxStageNum", c.stored);
        }
        GlobalVars::InitStageToRoomConfig();
        EXPECT_EQ(GlobalVars::CurrentStageToRoomConfig.MaxStageCount, c.stages);
        EXPECT_EQ(GlobalVars::CurrentStageToRoomConfig.MaxRoomCount, c.rooms);
        EXPECT_EQ(DB::GetInt("LastMaxStageNum", -1), c.storedAfter);
    }
}

TEST_F(GlobalVarsTest, WithoutSettingsTheReleaseStaysEmpty) {
    GlobalVars::InitStageToRoomConfig();
    EXPECT_EQ(GlobalVars::CurrentStageToRoomConfig.MaxStageCount, 0);
    // An empty release must not be stored as a maximum of 0 either.
    EXPECT_FALSE(DB::HasKey("LastMaxStageNum"));
}

TEST_F(GlobalVarsTest, TheDeviceIdIsThePlatformsIdentifier) {
    host.runtime().device().deviceUniqueIdentifier = "feedc0de";
    EXPECT_EQ(GlobalVars::GetDeviceId(), "feedc0de");
}

TEST_F(GlobalVarsTest, PlayTimeThresholdsAreReportedOnceEachLowestFirst) {
    QuilloraPlugin::RuntimeInit();
    auto reported = [] {
        std::vector<std::string> names;
        for (const auto& e : QuilloraPlugin::Firebase()->Events()) names.push_back(e.name);
        return names;
    };
    // Starts the measured time now; without a first check there would be nothing to add.
    GlobalVars::RefreshCheckPlayTime();
    // 45 minutes pass three thresholds in one go, and each is reported. The tag keeps the highest
    // one reached, 40, so none of them is sent again.
    AdvanceClock(45 * 60);
    GlobalVars::TryLogPlayTimeEvent();
    EXPECT_EQ(reported(), (std::vector<std::string>{"playgame_time_0", "playgame_time_1", "playgame_time_2"}));
    EXPECT_EQ(DB::GetInt("LogPlayTimeTag", -1), 40);

    AdvanceClock(14 * 60);  // 59 minutes: nothing new
    GlobalVars::TryLogPlayTimeEvent();
    EXPECT_EQ(reported().size(), 3u);
    // 45 + 14 + 1 = 60 minutes, exactly on the next threshold, which already counts as reached.
    AdvanceClock(60);
    GlobalVars::TryLogPlayTimeEvent();
    EXPECT_EQ(reported().back(), "playgame_time_3");
    EXPECT_EQ(DB::GetInt("LogPlayTimeTag", -1), 60);
    // This fixture's TearDown does not reset the plugin, so the test does it here.
    QuilloraPlugin::Reset();
}

// With the rate-us switch off (no game data): the second question after five wins in a row,
// unless the player rated already, the stage is not past the opening level or the remote flag
// closes it.
TEST_F(GlobalVarsTest, RateUsWithTheSwitchOffAsksAfterFiveWinsInARow) {
    TovanestSettingData settings;
    settings.OpenRateUsLevel = 10;
    TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
    auto source = std::make_unique<ScriptedFlags>();
    // SetInstance takes over the source, so this plain pointer is kept to change the flags later.
    // It must not be used after the instance is replaced at the end.
    ScriptedFlags* flags = source.get();
    CloudFlag::SetInstance(std::move(source));
    struct Case {
        const char* what;
        int stage;
        int wins;
        int rated;
        int forceClose;
        bool second;
    };
    // Only the second case meets every condition. Stage 10 fails because the stage must be above
    // OpenRateUsLevel, not equal to it, and the remote flag wins even over nine wins.
    const Case cases[] = {
        {"four wins", 20, 4, 0, 0, false},  {"five wins", 20, 5, 0, 0, true},
        {"at the opening level", 10, 5, 0, 0, false}, {"rated", 20, 5, 1, 0, false},
        {"closed remotely", 20, 9, 0, 1, false},
    };
    LocalUser& user = LocalUser::Current();
    // A full copy of the shared user, written back after the loop so later tests don't see these
    // stages and wins.
    const LocalUser saved = user;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.AvailabeStage = c.stage;
        user.passOnceTimeCount = c.wins;
        DB::SetInt("RatedUser", c.rated);
        flags->ints["ForceCloseRateUs"] = c.forceClose;
        // Has to run after each change of the inputs and before the two questions are read.
        GlobalVars::DetectPopRateUs();
        EXPECT_FALSE(GlobalVars::NeedPopRateUsFirst());
        EXPECT_EQ(GlobalVars::NeedPopRateUsSecond(), c.second);
    }
    user = saved;
    CloudFlag::SetInstance(nullptr);
}

TEST_F(GlobalVarsTest, TheDailyRewardPopsFromStageFiveOncePerFiveStages) {
    struct Case {
        int stage;
        int taken;      // "GetDailyReward"
        int lastShown;  // "LastPopDailyRewardStage"
        bool pops;
    };
    // Stage 4 is too early, and a reward already taken stops the pop at stage 5. After a pop at
    // stage 7, stage 12 is still quiet and stage 13 pops again.
    const Case cases[] = {{4, 0, 0, false}, {5, 0, 0, true}, {5, 1, 0, false}, {12, 0, 7, false}, {13, 0, 7, true}};
    LocalUser& user = LocalUser::Current();
    const int stage = user.AvailabeStage;
    for (const Case& c : cases) {
        user.AvailabeStage = c.stage;
        DB::SetInt("GetDailyReward", c.taken);
        DB::SetInt("LastPopDailyRewardStage", c.lastShown);
        EXPECT_EQ(GlobalVars::NeedPopUIDailyReward(), c.pops) << c.stage << " " << c.lastShown;
    }
    user.AvailabeStage = stage;

    user.FinishAllStage = true;
    EXPECT_TRUE(GlobalVars::NeedPopUIFinishAllStage());
    // The finish screen is shown once; this key marks it as shown.
    DB::SetInt("PopedUIFinishAllStage", 1);
    EXPECT_FALSE(GlobalVars::NeedPopUIFinishAllStage());
    user.FinishAllStage = false;
}

TEST_F(GlobalVarsTest, TheNextFridayKeepsTheTimeOfDayAndIsAWeekOnFromAFriday) {
    // 2024-01-05 is a Friday.
    const platform::DateTime friday(2024, 1, 5, 18, 30, 0);
    struct Case {
        int day;  // of January 2024
        int days;
    };
    // All five dates lead to Friday the 12th: 5 + 7, 6 + 6, 7 + 5, 8 + 4 and 11 + 1. From a Friday
    // the answer is a week on, never the same day.
    const Case cases[] = {{5, 7}, {6, 6}, {7, 5}, {8, 4}, {11, 1}};
    for (const Case& c : cases) {
        const platform::DateTime date = friday.addDays(c.day - 5);
        EXPECT_EQ(GlobalVars::GetNextFridayDate(date), date.addDays(c.days)) << c.day;
    }
}

TEST_F(GlobalVarsTest, TheWinScreenSpeedComesFromItsFlagAndABadOneCountsAsNormal) {
    auto source = std::make_unique<ScriptedFlags>();
    ScriptedFlags* flags = source.get();
    CloudFlag::SetInstance(std::move(source));
    EXPECT_FLOAT_EQ(GlobalVars::GetNewGameWinTimeScale(), 1.0f);
    // A higher speed gives a smaller time scale, so 200 halves it to 0.5. A flag of 0 can't be
    // used as a speed and falls back to 1.0.
    flags->ints["GameWinSpeed"] = 200;
    EXPECT_FLOAT_EQ(GlobalVars::GetNewGameWinTimeScale(), 0.5f);
    flags->ints["GameWinSpeed"] = 0;
    EXPECT_FLOAT_EQ(GlobalVars::GetNewGameWinTimeScale(), 1.0f);
    // With the flag not set the player counts as a B user; only the 0 set below turns that off.
    EXPECT_TRUE(GlobalVars::IsGameWinBUser());
    flags->ints["GameWinABTest"] = 0;
    EXPECT_FALSE(GlobalVars::IsGameWinBUser());
    CloudFlag::SetInstance(nullptr);
}

}  // namespace
}  // namespace tovanest
