// A fresh install plays its first level to the win on the game's start scene, by touches on the
// screen alone: in A/B group 0 the level's first variant, whose tutorial asks for one swap and
// then a tap before the board is the player's; in group 1 the second variant, without one.

#include <gtest/gtest.h>

#include <string>

#include "app/PlatformTypes.h"
#include "board/ExchangeReslut.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/GameState.h"
#include "home/UILogin.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/support/FirstLevelWorld.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using Tutorial = FtueManager::FtueState;

class FirstLevel : public ::testsupport::FirstLevelWorld {
protected:
    bool Swapping() const { return logic->timerMoveBlock.GetState() == Timer::TimerEnum::ERunning; }

    // Drags the board's hint whenever the board takes a swap, until the level is over.
    void PlayByHintsToTheWin() {
        for (int frame = 0; frame < 20000 && logic->GetGameFlow() != TGameFlow::EGameState_WaittingUserAction; ++frame) {
            if (logic->IsMoveAble() && logic->IsNothingMoving(true) && logic->IsHelping() && !Swapping()) {
                const ExchangeReslut hint = logic->m_help;
                Drag(hint.p1, hint.p2);
            } else {
                host.step();
            }
        }
        ASSERT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_WaittingUserAction) << "the level is over";
        EXPECT_TRUE(logic->IsStageFinish()) << "and won";
        EXPECT_EQ(logic->GetFailReason(), TGameFailReason::None);
    }
};

TEST_F(FirstLevel, GroupZeroIsTaughtTheFirstSwapAndThenPlaysToTheWin) {
    EnterTheFirstLevel(0);
    ASSERT_EQ(GlobalVars::CurStageDimension, 1) << "group 0 plays the first variant";

    // The first step shows over the board and points at the swap it wants.
    ASSERT_TRUE(host.pumpUntil([] { return StepWaits(0); }, 600)) << "the tutorial's first step waits for its swap";
    const int moves = logic->gameArea->LeftSteps();

    // Another pair is refused while the step waits: the reverse of its swap, and one elsewhere.
    const struct {
        const char* what;
        Position from, to;
    } refused[] = {
        {"the swap's cells the other way round", {4, 5}, {3, 5}},
        {"a pair away from them", {3, 6}, {4, 6}},
    };
    for (const auto& drag : refused) {
        SCOPED_TRACE(drag.what);
        Drag(drag.from, drag.to);
        EXPECT_FALSE(Swapping());
        host.step(30);
        EXPECT_EQ(logic->gameArea->LeftSteps(), moves);
        EXPECT_TRUE(StepWaits(0));
    }

    // Its own swap is taken; the board settles and the second step shows.
    Drag({3, 5}, {4, 5});
    EXPECT_TRUE(Swapping());
    EXPECT_EQ(Engine(), Tutorial::Pause);
    ASSERT_TRUE(host.pumpUntil([] { return StepWaits(1); }, 900)) << "the board at rest again brings the next step";
    EXPECT_FALSE(Swapping());
    EXPECT_FALSE(FtueManager::Instance->IsFinishedFTUE(1));

    // A tap anywhere ends the tutorial, which is stored as finished.
    Tap({static_cast<float>(platform::Screen::width()) / 2.0f, static_cast<float>(platform::Screen::height()) / 2.0f});
    EXPECT_EQ(Engine(), Tutorial::End);
    EXPECT_EQ(platform::Prefs::getString(FtueManager::FinishedFTUE), "1");
    EXPECT_EQ(FtueManager::Prepared(), nullptr);
    ASSERT_TRUE(host.pumpUntil([] { return !Overlay()->Activite(); }, 300)) << "the overlay goes";

    PlayByHintsToTheWin();
}

TEST_F(FirstLevel, GroupOnePlaysTheSecondVariantWithoutATutorialToTheWin) {
    EnterTheFirstLevel(1);
    ASSERT_EQ(GlobalVars::CurStageDimension, 2) << "group 1 plays the second variant";
    host.step(60);
    EXPECT_EQ(FtueManager::Prepared(), nullptr) << "no tutorial for this variant";
    EXPECT_FALSE(FtueManager::Instance->Working());
    PlayByHintsToTheWin();
    EXPECT_FALSE(platform::Prefs::hasKey(FtueManager::FinishedFTUE));
}

}  // namespace
}  // namespace tovanest
