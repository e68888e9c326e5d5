#include "player/GlobalVars.h"

#include <gtest/gtest.h>

#include "framework/App.h"
#include "framework/DB.h"
#include "framework/TovanestSettingData.h"
#include "framework/TovanesteApp.h"
#include "platform/device/DeviceProfile.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"

namespace tovanest {
namespace {

class GlobalVarsTest : public ::testing::Test {
protected:
    void TearDown() override {
        TovanesteApp::SettingData.reset();
        GlobalVars::CurrentStageToRoomConfig = {};
    }
    void AdvanceClock(double seconds) { host.runtime().clocks().advance(platform::TimeSpan::fromSeconds(seconds)); }
    platform::TestHost host;
};

TEST_F(GlobalVarsTest, PlayTimeAddsTheWholeSecondsSinceTheLastCheck) {
    GlobalVars::RefreshPlayTime();  // no check yet: nothing to add, the check starts
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 0);
    EXPECT_EQ(DB::GetLong("LastCheckPlayTimeTime", 0), platform::DateTime::now().ticks());

    AdvanceClock(90.9);
    GlobalVars::RefreshPlayTime();
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 90);

    AdvanceClock(30);
    GlobalVars::RefreshCheckPlayTime();  // a resume: the time away is not counted
    AdvanceClock(5);
    GlobalVars::RefreshPlayTime();
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 95);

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
    const Case cases[] = {{-1, 200, 6, 200}, {200, 200, 6, 200}, {150, 200, 6, 200}, {280, 280, 8, 280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) {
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
    EXPECT_FALSE(DB::HasKey("LastMaxStageNum"));
}

TEST_F(GlobalVarsTest, TheDeviceIdIsThePlatformsIdentifier) {
    host.runtime().device().deviceUniqueIdentifier = "feedc0de";
    EXPECT_EQ(GlobalVars::GetDeviceId(), "feedc0de");
}

}  // namespace
}  // namespace tovanest
