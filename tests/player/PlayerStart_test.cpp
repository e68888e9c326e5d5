#include <gtest/gtest.h>

#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"

#include "framework/util/CountDownManager.h"
#include "framework/data/DB.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "tests/framework/ShellWorld.h"

namespace tovanest {
namespace {

// The game started on its own content: the start screen loads the player record and the hearts.
class PlayerStart : public testing::ShellWorld {};

TEST_F(PlayerStart, TheStartScreenLoadsThePlayerRecordAndTheHearts) {
    AnswerPings();
    Start();
    ReachStartScreen();

    const LocalUser& user = LocalUser::Current();
    EXPECT_EQ(user.AvailabeStage, 1);
    EXPECT_EQ(GlobalVars::CurStageNum, 1);
    EXPECT_EQ(user.Coins, 1000);  // the shipped settings' starting amounts
    EXPECT_EQ(user.Money, 1000);
    EXPECT_EQ(DB::GetInt("UserCoin_Change", -1), 1000);
    EXPECT_FALSE(user.entryDate.empty());
    // The released stages and rooms come from the shipped schedule.
    EXPECT_GT(GlobalVars::CurrentStageToRoomConfig.MaxStageCount, 0);

    // The daily stage-band event of a new player on stage 1, once per login day.
    auto sent = [](const std::string& name) {
        int n = 0;
        for (const GA::Event& e : QuilloraPlugin::GA()->Events()) n += e.name == name ? 1 : 0;
        return n;
    };
    EXPECT_EQ(sent("StageSection:New:0000-10"), 1);
    LocalUser::Current().LogStageSection();
    EXPECT_EQ(sent("StageSection:New:0000-10"), 1);
    LocalUser::Current().SetTeamId("team-7");
    LocalUser::Current().SetTeamId("team-8");
    EXPECT_EQ(sent("Team_DAU"), 1);

    EXPECT_TRUE(HeartManager::LoadedHeart);
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    EXPECT_EQ(HeartManager::HeartInterval(), 1800);

    // The frame loop runs the refill: a heart taken starts it, and it pays on time.
    HeartManager::UseHeart();
    host.runtime().clocks().advance(platform::TimeSpan::fromSeconds(1800));
    host.step();
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    host.step();
    EXPECT_FALSE(CountDownManager::Instance->HasCountDown(HeartManager::GET_HEART_TIME_KEY));
}

}  // namespace
}  // namespace tovanest
