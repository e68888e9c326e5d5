// The level state: entering it loads the current stage's level, creates its board and sets it up;
// it drives the board every frame; leaving it releases the board. The levels are the packed
// fixture tests/fixtures/stages.

#include "home/GameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/hits/GridEatingCommand.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

class GameStateTest : public ::testing::Test {
protected:
    static platform::TestHostOptions Options() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_STAGE_FIXTURE_DIR;
        return options;
    }
    void SetUp() override {
        App::ABUser = 0;  // variant 1
        app = &testing::AppOf(testing::StartApp(host));
        host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        bool done = false;
        GameBundleManager::LoadBundle("datas/stage").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        ASSERT_TRUE(host.pumpUntil([&] { return done; }, 60));
        host.runtime().device().isEditor = true;  // errors reach the log
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        GameBundleManager::Reset();
        GlobalVars::CurStageData.reset();
        GlobalVars::CurStageNum = 0;
        Timer::Reset();
    }
    // Changes to a new level state and steps until it is the current state.
    GameState& Enter(int stage) {
        GlobalVars::CurStageNum = stage;
        app->ChangeState(std::make_unique<GameState>());
        EXPECT_TRUE(host.pumpUntil([&] { return dynamic_cast<GameState*>(app->CurentState()) != nullptr; }, 60));
        return *app->GetState<GameState>();
    }

    platform::TestHost host{Options()};
    testing::RecordingApp* app = nullptr;
};

TEST_F(GameStateTest, EnteringPlaysTheCurrentStagesLevelAndLeavingReleasesItsBoard) {
    GameState& state = Enter(2);
    ASSERT_NE(state.Logic(), nullptr);
    GameLogic& logic = *state.Logic();
    EXPECT_EQ(GameLogic::Instance, &logic);
    EXPECT_EQ(GridEatingCommand::Area, logic.gameArea.get());
    ASSERT_NE(GlobalVars::CurStageData, nullptr);
    EXPECT_EQ(GlobalVars::CurStageData->StageNum, 2);
    EXPECT_EQ(logic.gameArea->StageNum, 2);
    EXPECT_EQ(logic.gameArea->Seed, 2001);
    EXPECT_TRUE(logic.m_bAvailable);
    EXPECT_EQ(logic.m_gameFlow, TGameFlow::EGameState_Playing);
    EXPECT_TRUE(logic.Help(false));

    Timer::s_currentGameTime = 4.5f;
    host.step();  // the state drives the board: the board clock follows the game clock
    EXPECT_EQ(logic.gameArea->CurTime, 4.5f);

    app->UnLoad<GameState>();
    EXPECT_EQ(state.Logic(), nullptr);
    EXPECT_EQ(GameLogic::Instance, nullptr);
    EXPECT_EQ(GridEatingCommand::Area, nullptr);
    EXPECT_EQ(GridEatingCommand::Board, nullptr);
}

TEST_F(GameStateTest, ALevelThatCannotBeLoadedLeavesTheStateWithoutABoard) {
    GameState& state = Enter(9);  // the fixture has no stage 9
    EXPECT_EQ(state.Logic(), nullptr);
    EXPECT_EQ(GameLogic::Instance, nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Load stage:9 error!no level record"));
    host.step(3);  // nothing to drive
}

}  // namespace
}  // namespace tovanest
