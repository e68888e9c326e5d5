// The home's daily resets: the first home load of a login day clears the daily reward's and the
// all-stages window's pop-up flags; later loads that day, also with the clock set back within the
// day, leave them; a new login day clears them again.
#include "home/MapDailyResets.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/data/DB.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using Keys = std::map<std::string, int>;

// Wednesday 4 March 2026, 10:00.
const DateTime kMorning(2026, 3, 4, 10, 0, 0);

class DailyResets : public ::testing::Test {
protected:
    // The game starts at `now` (the start counts its login day) and the home loads.
    void StartAt(DateTime now) {
        host.restart();
        host.runtime().clocks().setUtc(now);
        testing::StartApp(host).app()->RefreshAppLanuchInfo();
    }
    // The day's pop-up flags as a player leaves them: all taken and shown.
    static void Spend() {
        DB::SetInt("GetDailyReward", 1);
        DB::SetInt("LastPopDailyRewardStage", 12);
        DB::SetInt("PopedUIFinishAllStage", 1);
    }
    static void LoadHome() {
        MapDailyResets::RefreshDailyReward();
        MapDailyResets::RefreshFinishAllStagePopedCount();
    }
    static Keys Flags() {
        return {{"GetDailyReward", DB::GetInt("GetDailyReward", -1)},
                {"LastPopDailyRewardStage", DB::GetInt("LastPopDailyRewardStage", -1)},
                {"PopedUIFinishAllStage", DB::GetInt("PopedUIFinishAllStage", -1)}};
    }

    platform::TestHost host;
    const Keys spent{{"GetDailyReward", 1}, {"LastPopDailyRewardStage", 12}, {"PopedUIFinishAllStage", 1}};
    const Keys cleared{{"GetDailyReward", 0}, {"LastPopDailyRewardStage", 0}, {"PopedUIFinishAllStage", 0}};
};

TEST_F(DailyResets, TheFirstHomeLoadOfADayClearsTheFlagsAndLaterLoadsThatDayDoNot) {
    StartAt(kMorning);
    Spend();
    LoadHome();
    EXPECT_EQ(Flags(), cleared) << "the first load of the day";

    Spend();
    LoadHome();
    EXPECT_EQ(Flags(), spent) << "a second load the same day";

    StartAt(kMorning + TimeSpan::fromHours(5));
    LoadHome();
    EXPECT_EQ(Flags(), spent) << "a new start the same day";

    StartAt(kMorning + TimeSpan::fromHours(2));
    LoadHome();
    EXPECT_EQ(Flags(), spent) << "the clock set back within the day";

    StartAt(kMorning + TimeSpan::fromDays(1));
    LoadHome();
    EXPECT_EQ(Flags(), cleared) << "the next day";
}

TEST_F(DailyResets, EachResetHasItsOwnDailyGateAndTouchesOnlyItsOwnKeys) {
    StartAt(kMorning);
    Spend();
    MapDailyResets::RefreshFinishAllStagePopedCount();
    EXPECT_EQ(Flags(), (Keys{{"GetDailyReward", 1}, {"LastPopDailyRewardStage", 12}, {"PopedUIFinishAllStage", 0}}));
    Spend();
    MapDailyResets::RefreshDailyReward();
    MapDailyResets::RefreshFinishAllStagePopedCount();
    EXPECT_EQ(Flags(), (Keys{{"GetDailyReward", 0}, {"LastPopDailyRewardStage", 0}, {"PopedUIFinishAllStage", 1}}));
}

}  // namespace
}  // namespace tovanest
