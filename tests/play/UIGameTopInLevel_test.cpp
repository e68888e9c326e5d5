// The running game opens the top bar with its booster bar when a level starts, drawn from the
// level, and destroys it with the level screen's windows when that screen is left.
#include "play/UIGameTop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "content/GameBundleManager.h"
#include "framework/TovanesteApp.h"
#include "home/GameState.h"
#include "platform/ui/RichLabel.h"
#include "player/GlobalVars.h"
#include "tests/framework/ShellWorld.h"

namespace tovanest {
namespace {

class TopBarInLevel : public testing::ShellWorld {};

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
    EXPECT_TRUE(host.pumpUntil(
        [] { return UIWindowManager::Instance->Get(UIWindowManager::GetWindowName<UIGameTop>()) == nullptr; }, 120))
        << "destroyed with the level screen's windows";
}

}  // namespace
}  // namespace tovanest
