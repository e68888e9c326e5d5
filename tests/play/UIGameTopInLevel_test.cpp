// The running game opens the top bar with its booster bar when a level starts, drawn from the
// level, and destroys it with the level screen's windows when that screen is left.
#include "play/UIGameTop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/TGameFlow.h"
#include "play/UIGiveUp.h"
#include "content/GameBundleManager.h"
#include "home/app/TovanesteApp.h"
#include "home/GameState.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "player/GlobalVars.h"
#include "tests/framework/ShellWorld.h"

namespace tovanest {
namespace {

// Starts the whole app, enters level 1 of the sample content and compares the top bar's window
// with the GameLogic behind it. The tests share one road: pings answered, app started, start
// screen reached, stage bundle loaded, then a change to GameState. None of this is finished when
// the call returns, so the host is pumped until a condition holds or a bound runs out. The helper
// hands back null on a timeout, and a state without logic is possible too, which is why the
// callers assert both before they dereference.
class TopBarInLevel : public testing::ShellWorld {
protected:
    // Starts level 1 of the sample content on the level screen; the level state, or none.
    const GameState* EnterLevelOne(TovanesteApp& app) {
        if (!GameBundleManager::HasLoaded("datas/stage")) {
            bool done = false;
            GameBundleManager::LoadBundle("datas/stage").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
            if (!host.pumpUntil([&] { return done; }, 60)) return nullptr;
        }
        GlobalVars::CurStageNum = 1;
        app.ChangeState(std::make_unique<GameState>());
        // ChangeState only asks for the change, so the state is looked for by type until it has
        // become the current one. The three steps that follow give the new state frames to run
        // before its logic is read.
        if (!host.pumpUntil([&] { return dynamic_cast<GameState*>(app.CurentState()) != nullptr; }, 120)) return nullptr;
        host.step(3);
        return app.GetState<GameState>();
    }
};

TEST_F(TopBarInLevel, AddedMovesShowOnTheCounterOnlyWhenTheirIconHasLanded) {
    AnswerPings();
    TovanesteApp& app = Start();
    ReachStartScreen();
    const GameState* state = EnterLevelOne(app);
    ASSERT_TRUE(state != nullptr && state->Logic() != nullptr);
    GameLogic& logic = *state->Logic();
    auto* top = UIWindowManager::Instance->Get<UIGameTop>(UIWindowManager::GetWindowName<UIGameTop>());
    ASSERT_NE(top, nullptr);
    // Until play begins the set-up may still hold the counter locked, so granting moves earlier
    // would mix that lock with the one tested here.
    ASSERT_TRUE(host.pumpUntil([&] { return logic.GetGameFlow() == TGameFlow::EGameState_Playing; }, 600));
    EXPECT_FALSE(top->StepNumLocked()) << "the board's set-up unlocked the counter";
    // Both values are taken before the grant: the text shows that the label stands still, the
    // number gives the expected end, moves + 5.
    const std::string before = top->m_stepNum->text();
    const int moves = logic.gameArea->LeftSteps();

    AddStepConfig offer;
    offer.step = 5;
    logic.AddStepExtras(offer, false, false, false);
    EXPECT_TRUE(top->StepNumLocked());
    host.step(2);
    EXPECT_EQ(top->m_stepNum->text(), before) << "the counter waits for the icon";
    ASSERT_TRUE(host.pumpUntil([&] { return !top->StepNumLocked(); }, 300)) << "the icon lands and unlocks the counter";
    // Unlocking only lets the label start: a gain of five is counted up rather than set at once,
    // so the text is compared 30 steps later.
    host.step(30);
    EXPECT_EQ(top->m_stepNum->text(), std::to_string(moves + 5));
}

TEST_F(TopBarInLevel, TheQuitButtonAsksWhetherToGiveTheLevelUp) {
    AnswerPings();
    TovanesteApp& app = Start();
    ReachStartScreen();
    const GameState* state = EnterLevelOne(app);
    ASSERT_TRUE(state != nullptr && state->Logic() != nullptr);
    auto* top = UIWindowManager::Instance->Get<UIGameTop>(UIWindowManager::GetWindowName<UIGameTop>());
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->buttonQuit.get(), nullptr) << "bound to the game's own template";
    // The fold-out is opened first so that the last expectation sees it close; otherwise it would
    // pass on a fold-out that was never open.
    top->ShowSetting();
    top->buttonQuit->onClick().invoke();
    host.step(30);
    auto* giveUp = UIWindowManager::Instance->Get<UIGiveUp>(UIWindowManager::GetWindowName<UIGiveUp>());
    ASSERT_NE(giveUp, nullptr);
    EXPECT_TRUE(giveUp->Activite());
    EXPECT_FALSE(top->SettingShown()) << "the fold-out closes";
}

TEST_F(TopBarInLevel, ALevelThatStartsShowsItsMovesAndTheBarLeavesWithIt) {
    AnswerPings();
    TovanesteApp& app = Start();
    ReachStartScreen();
    if (!GameBundleManager::HasLoaded("datas/stage")) {
        bool done = false;
        GameBundleManager::LoadBundle("datas/stage").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        ASSERT_TRUE(host.pumpUntil([&] { return done; }, 60));
    }
    GlobalVars::CurStageNum = 1;
    app.ChangeState(std::make_unique<GameState>());
    ASSERT_TRUE(host.pumpUntil([&] { return dynamic_cast<GameState*>(app.CurentState()) != nullptr; }, 120));
    host.step(3);
    const GameState& state = *app.GetState<GameState>();
    ASSERT_NE(state.Logic(), nullptr) << "level 1 of the sample content loads";

    auto* top = UIWindowManager::Instance->Get<UIGameTop>(UIWindowManager::GetWindowName<UIGameTop>());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsActive());
    ASSERT_NE(top->m_stepNum.get(), nullptr) << "bound to the game's own template";
    EXPECT_EQ(top->m_stepNum->text(), std::to_string(state.Logic()->gameArea->LeftSteps()));

    app.UnLoad<GameState>();
    // The window is looked up by name on each pump because it goes some frames after the unload;
    // top must not be read from here on.
    EXPECT_TRUE(host.pumpUntil(
        [] { return UIWindowManager::Instance->Get(UIWindowManager::GetWindowName<UIGameTop>()) == nullptr; }, 120))
        << "destroyed with the level screen's windows";
}

}  // namespace
}  // namespace tovanest
