// A running level from its first frame to its end, on the first sample level at 60 frames per
// second: played through swipes chosen by the board's own hint search to a win with its end bonus
// and booking; the out-of-moves pause and offer and the lost reshuffle; the developer auto-pass and
// the quick end; the booster recommendation after repeated losses; a level against the clock; a
// stage past the campaign; the back key; and a continue.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/data/DB.h"
#include "framework/util/Timer.h"
#include "home/DebugSwitch.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/ui/Gestures.h"
#include "play/UIGameWin.h"
#include "play/UIGiveUp.h"
#include "play/UIRecommedBooster.h"
#include "platform/device/Log.h"
#include "platform/input/KeyCode.h"
#include "player/GameUserItemManager.h"
#include "play/UIStage.h"
#include "play/UIStepLimit.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/level/StageFiles.h"
#include "tests/play/LevelFlowWorld.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::kFrame;
using F = TGameFlow;

// The first sample level, loaded and set up as the level state does, with a window manager over
// the game's window templates, a store of its own and a campaign of 200 stages.
class LevelFlowTest : public testing::LevelFlowWorld {};

TEST_F(LevelFlowTest, TheFirstLevelPlayedByHintsIsWonThroughTheEndBonusAndBooked) {
    ASSERT_NE(logic, nullptr);
    const int reward = logic->GetFinishRewardCoin();
    PlayByHints();
    ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction) << "the level never ended";

    const std::vector<F> expected = {F::EGameState_Playing, F::EGameState_SugarCrushAnim, F::EGameState_EndStepRewarding,
                                     F::EGameState_EndEatingSpecial, F::EGameState_End, F::EGameState_WaittingUserAction};
    std::vector<F> milestones;
    for (F f : trace) {
        if (std::find(expected.begin(), expected.end(), f) != expected.end() && (milestones.empty() || milestones.back() != f)) {
            milestones.push_back(f);
        }
    }
    EXPECT_EQ(std::vector<F>(milestones.end() - 5, milestones.end()), std::vector<F>(expected.begin() + 1, expected.end()));
    EXPECT_EQ(logic->GetFailReason(), TGameFailReason::None);

    // The moves left became specials (each paying SpecialToMoney), one icon each, the counter ran
    // down, and every special on the board was fired, each flying a diamond to the top bar.
    const int perSpecial = MatchConfig::Instance().SpecialToMoney;
    EXPECT_GE(logic->m_leftSteps, 1);
    EXPECT_EQ(Sounds("sound_step_reward"), logic->m_leftSteps);
    EXPECT_GE(Sounds("sound_coin"), logic->m_leftSteps);
    EXPECT_EQ(SpecialsOnBoard(), 0);
    EXPECT_EQ(logic->gameArea->LeftSteps(), 0);
    EXPECT_GE(logic->GetExtraRewardCoin(), logic->m_leftSteps * perSpecial);
    EXPECT_EQ(logic->GetFinishRewardCoin(), reward + logic->GetExtraRewardCoin());
    EXPECT_EQ(LocalUser::Current().Money, logic->GetFinishRewardCoin());
    EXPECT_EQ(LocalUser::Current().Coins, 1);
    EXPECT_EQ(GlobalVars::CurStageNum, 2);
    EXPECT_EQ(LocalUser::Current().AvailabeStage, 2);
    EXPECT_EQ(DB::GetInt("SameStageFailCount", -1), 0);
    EXPECT_TRUE(Active(manager->Get<UIGameWin>()));
    EXPECT_EQ(EventCount("stage_win"), 1);
    EXPECT_EQ(EventCount("stage_end"), 1);
    std::vector<std::string> levelEvents;
    for (const auto& e : QuilloraPlugin::Firebase()->Events()) {
        if (e.name.rfind("level_", 0) == 0 || e.name.rfind("item_user_", 0) == 0) levelEvents.push_back(e.name);
    }
    EXPECT_EQ(levelEvents, (std::vector<std::string>{"level_start", "level_up", "item_user_win"}));
}

TEST_F(LevelFlowTest, OutOfMovesOpensTheOfferAfterItsPauseAndAFailedReshuffleIsLostWithoutIt) {
    ASSERT_NE(logic, nullptr);
    struct Case {
        const char* name;
        TGameFailReason reason;
        bool offer;
        F after;
    };
    const Case cases[] = {
        {"out of moves", TGameFailReason::StepLimit, true, F::EGameState_WaittingUserAction},
        {"no reshuffle found a swap", TGameFailReason::CanNotRestore, false, F::EGameState_WaittingUserAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VedidEdadedovAnalytics::Events.clear();
        Frame();  // the start booking
        if (c.reason == TGameFailReason::StepLimit) {
            logic->gameArea->LeftSteps(0);
            Frame();  // the finish check the counter asked for
        } else {
            logic->m_failReason = c.reason;
            logic->EnterFlow(F::EGameState_GameFaile);
        }
        ASSERT_EQ(logic->GetGameFlow(), F::EGameState_GameFaile);
        EXPECT_EQ(logic->GetFailReason(), c.reason);
        RunFor(0.55f);
        EXPECT_EQ(logic->GetGameFlow(), F::EGameState_GameFaile) << "still within the pause";
        EXPECT_EQ(EventCount("out_of_step"), 0);
        RunFor(0.1f);
        EXPECT_EQ(EventCount("out_of_step"), 1);
        Frame();
        EXPECT_EQ(logic->GetGameFlow(), c.after);
        EXPECT_EQ(Active(manager->Get<UIStepLimit>()), c.offer);
        EXPECT_EQ(UIStage::PopStageInfoCount, c.offer ? 0 : 1) << "a loss reopens the level for a retry";
        EXPECT_EQ(DB::GetInt("SameStageFailCount", 0), c.offer ? 0 : 1);
        if (c.offer) manager->ClosePop();
        Step(4, 0.5f);
        // The next attempt of the same level.
        logic->ClearGame();
        ASSERT_TRUE(logic->Init(-1));
        logic->PlayStartEffect();
    }
}

// With the developer auto-pass switch a level is won on its first still frame, without a move; the
// player may skip the end bonus (twice does it once), and the win is booked at once.
TEST_F(LevelFlowTest, AutoPassWinsWithoutAMoveAndAQuickEndSkipsTheBonus) {
    ASSERT_NE(logic, nullptr);
    DebugSwitch::AutoPass = true;
    logic->PlayStartEffect();
    DebugSwitch::AutoPass = false;
    const int moves = logic->gameArea->LeftSteps();
    for (int i = 0; i < 600 && logic->GetGameFlow() != F::EGameState_EndStepRewarding; ++i) Frame();
    ASSERT_EQ(logic->GetGameFlow(), F::EGameState_EndStepRewarding);
    EXPECT_TRUE(logic->IsStageFinish()) << "every goal counts as reached";
    Frame();  // the moves become specials, their icons fly
    EXPECT_EQ(logic->m_leftSteps, moves);
    logic->QuickEnd();
    logic->QuickEnd();
    EXPECT_TRUE(logic->m_quickEnd);
    Frame();
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    EXPECT_TRUE(Active(manager->Get<UIGameWin>()));
    EXPECT_EQ(GlobalVars::CurStageNum, 2);
    EXPECT_EQ(LocalUser::Current().Money, logic->GetFinishRewardCoin());
    EXPECT_EQ(EventCount("stage_win"), 1);
}

// The third loss in a row of a stage above stage 3 recommends the pre-level boosters the player
// owns, once per stage; other losses reopen the level for a retry.
TEST_F(LevelFlowTest, RepeatedLossesRecommendOwnedBoostersOncePerStage) {
    ASSERT_NE(logic, nullptr);
    GameUserItemManager items;
    LocalUser::Current().AvailabeStage = 5;
    GameLogic::LastRecommedLevel(0);
    struct Case {
        const char* name;
        int storedLosses;
        int bombs;
        bool recommended;
    };
    const Case cases[] = {
        {"second loss", 1, 1, false},
        {"third loss without boosters", 2, 0, false},
        {"third loss with a bomb", 2, 1, true},
        {"fourth loss: already recommended here", 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLogic::StoreSameStageFailCount(c.storedLosses);
        const int owned = items.GetItemCount(GameItem::ItemPreGame_Bomb);
        if (owned < c.bombs) items.AddItem(GameItem::ItemPreGame_Bomb, c.bombs - owned, 0, "Test");
        if (owned > c.bombs) items.UseItem(GameItem::ItemPreGame_Bomb, owned - c.bombs, "Test");
        const int retries = UIStage::PopStageInfoCount;
        Frame();
        logic->SetFailReason(TGameFailReason::QuitBySelf);
        logic->GameReallyFail();
        Frame();
        EXPECT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
        EXPECT_EQ(DB::GetInt("SameStageFailCount", 0), c.storedLosses + 1);
        EXPECT_EQ(Active(manager->Get<UIRecommedBooster>()), c.recommended);
        EXPECT_EQ(UIStage::PopStageInfoCount, retries + (c.recommended ? 0 : 1));
        if (c.recommended) {
            EXPECT_EQ(GameLogic::LastRecommedLevel(), 5);
            manager->ClosePop();
        }
        Step(4, 0.5f);
        logic->ClearGame();
        ASSERT_TRUE(logic->Init(-1));
        logic->PlayStartEffect();
    }
}

// A level against the clock: the clock runs only while started and not paused; at 0 the level is
// won straight away, without the end bonus, and pays the diamonds collected on the board.
TEST_F(LevelFlowTest, ATimeRewardLevelIsWonWhenItsClockRunsOut) {
    ASSERT_NE(logic, nullptr);
    logic->gameArea->StageType = StageData::StageType::TimeReward;
    logic->TimeStageDuration = 1.0f;
    logic->m_stageRewardCoin = 7;
    Frame();
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(logic->TimeStageDuration, 1.0f) << "not started yet";
    logic->StartRewardGame();
    RunFor(0.5f);
    logic->PauseRewardTime();
    const float paused = logic->TimeStageDuration;
    EXPECT_NEAR(paused, 0.5f, 0.02f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(logic->TimeStageDuration, paused) << "the shop is open";
    logic->ResumeRewardTime();
    RunFor(0.6f);
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), F::EGameState_EndStepRewarding), 0);
    EXPECT_TRUE(logic->playTimeEndEffect) << "the time-up animation was asked for";
    EXPECT_FALSE(logic->IsTimeRewardPlaying);
    EXPECT_EQ(LocalUser::Current().Money, 7);
    EXPECT_EQ(GlobalVars::CurStageNum, 2);
}

// A level against the clock won before its clock was started (the auto-pass switch wins it on its
// first still frame): a press of the start afterwards does not start the clock, which would run
// out and end the level a second time (the stage and the diamonds are booked once).
TEST_F(LevelFlowTest, ATimeRewardLevelWonBeforeItsStartIsBookedOnce) {
    ASSERT_NE(logic, nullptr);
    logic->gameArea->StageType = StageData::StageType::TimeReward;
    logic->TimeStageDuration = 30.0f;
    logic->m_stageRewardCoin = 7;
    DebugSwitch::AutoPass = true;
    logic->PlayStartEffect();
    DebugSwitch::AutoPass = false;
    for (int i = 0; i < 600 && logic->GetGameFlow() != F::EGameState_WaittingUserAction; ++i) Frame();
    ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    manager->ClosePop();  // the win screen goes before the level unloads
    logic->StartRewardGame();
    RunFor(2.0f);
    EXPECT_FALSE(logic->IsTimeRewardPlaying);
    EXPECT_EQ(GlobalVars::CurStageNum, 2) << "one stage further, not two";
    EXPECT_EQ(EventCount("stage_win"), 1);
}

// A stage number past the campaign is reported (without the player's account) and books no stage
// analytics; the level plays on.
TEST_F(LevelFlowTest, AStagePastTheCampaignIsLoggedWithoutTheAccountAndBooksNoStageEvents) {
    ASSERT_NE(logic, nullptr);
    GlobalVars::CurStageNum = 201;
    platform::Log::clear();
    Frame();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "CurStageNum越界OnStageStart:201 TotalStage:200 AvailabeStage:1"));
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "id:"));
    EXPECT_EQ(EventCount("stage_start"), 0);
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing);
    GlobalVars::CurStageNum = 200;
    logic->ClearGame();
    ASSERT_TRUE(logic->Init(-1));
    logic->PlayStartEffect();
    Frame();
    EXPECT_EQ(EventCount("stage_start"), 1) << "the last stage of the campaign is within it";
}

// The back key asks whether to give up, at most every half second, and never over another pop-up.
TEST_F(LevelFlowTest, TheBackKeyOpensTheGiveUpQuestionAtMostEveryHalfSecond) {
    ASSERT_NE(logic, nullptr);
    Frame();  // the start booking
    auto press = [&] {
        host.runtime().input().keyDown(platform::KeyCode::Escape);
        Frame();
        host.runtime().input().keyUp(platform::KeyCode::Escape);
    };
    press();
    UIGiveUp* giveUp = manager->Get<UIGiveUp>();
    EXPECT_TRUE(Active(giveUp));
    const float accepted = logic->m_backKeyTime;
    manager->ClosePop();
    RunFor(0.3f);
    press();
    EXPECT_FLOAT_EQ(logic->m_backKeyTime, accepted) << "0.3 s after the last press: ignored";
    EXPECT_FALSE(Active(giveUp));
    RunFor(0.3f);
    logic->HasPopUI = true;
    press();
    EXPECT_GT(logic->m_backKeyTime, accepted) << "taken";
    EXPECT_FALSE(Active(giveUp)) << "but a booster window of the level is open";
}

// A continue bought after running out of moves puts the level back into play with its moves;
// hammers go into the inventory and other extras wait to be placed on the board.
TEST_F(LevelFlowTest, AContinueAddsItsMovesAndExtrasAndTheLevelPlaysOn) {
    ASSERT_NE(logic, nullptr);
    GameUserItemManager items;
    const int hammers = items.GetItemCount(GameItem::ItemInGame_Hammer);
    Frame();
    logic->gameArea->LeftSteps(0);
    RunFor(0.7f);
    ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    manager->ClosePop();
    AddStepConfig offer;
    offer.step = 5;
    offer.price = 90;
    offer.extras = {{GameItem::ItemInGame_Hammer, 2}, {GameItem::ItemPreGame_Rainbow, 2}};
    logic->AddStepExtras(offer, false, false, false);
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing);
    EXPECT_EQ(logic->GetFailReason(), TGameFailReason::None);
    EXPECT_EQ(logic->gameArea->LeftSteps(), 5);
    EXPECT_EQ(logic->m_extraSteps_AfterGame, 5);
    EXPECT_EQ(logic->m_addStepTimes, 1);
    EXPECT_EQ(items.GetItemCount(GameItem::ItemInGame_Hammer), hammers + 2);
    ASSERT_EQ(logic->m_prePlayingItem.size(), 2u);
    EXPECT_EQ(logic->m_prePlayingItem[0].item, GameItem::ItemPreGame_Rainbow);
    EXPECT_EQ(Sounds("sound_add_step"), 1);
    RunFor(1.0f);
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing) << "undecided again";
    // Running out again is not reported twice.
    VedidEdadedovAnalytics::Events.clear();
    logic->gameArea->LeftSteps(0);
    RunFor(0.7f);
    EXPECT_EQ(EventCount("out_of_step"), 0);
}

}  // namespace
}  // namespace tovanest
