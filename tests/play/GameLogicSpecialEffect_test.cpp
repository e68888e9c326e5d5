/*
 * Checks how a rainbow's effect takes hold of the level's flow and lets it go. RainbowEat on the
 * board reaches the logic as an effect state with a duration, and EffectRainbow later compares
 * elapsed time with that duration to finish it. The fixture sets process-wide state (config, used
 * rows, game clock) beside the logic's own board, so its destructor has to put the rows and the
 * clock back for the next test.
 */
#include <gtest/gtest.h>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/TSpecialEffect.h"
#include "board/hits/GridCommandContainer.h"
#include "framework/util/Timer.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

// A running level's logic whose flow is in play at game time 2 s, on a two-row board.
class GameLogicSpecialEffectTest : public ::testing::Test {
protected:
    GameLogicSpecialEffectTest() {
        // The config instance is shared, so values set by an earlier test would otherwise leak
        // into EatTime.
        MatchConfig::ResetInstance();
        testing::Paint(*logic.gameArea, {/*    0 1 2 3 4 5 6 7 8 */
                                         /*0*/ "R G B R G B R G B",
                                         /*1*/ "G B R G B R G B R"});
        BoardGeometry::BlockYEnd = 1;
        logic.gameArea->ColorCount = 3;
        logic.m_gameFlow = TGameFlow::EGameState_Playing;
        // A non-zero clock makes a stamped start time of 2 distinguishable from zero.
        Timer::s_currentGameTime = 2.0f;
        logic.gameArea->CurTime = 2.0f;
    }
    ~GameLogicSpecialEffectTest() override {
        logic.gameArea->Init();  // the queued hits back into the pool
        testing::Paint(*logic.gameArea, {});
        BoardGeometry::ResetUsedRect();
        Timer::s_currentGameTime = 0.0f;
    }

    // Declared before logic, so it is constructed first and destroyed last.
    testing::EditorLogCapture m_capture;
    GameLogic logic;
};

TEST_F(GameLogicSpecialEffectTest, ARainbowHoldsTheFlowUntilItsLastHitHasHadItsTime) {
    const float eatTime = MatchConfig::Instance().EatTime;
    // Colour 4 is not on the board: nothing is hit, the flow still waits startDelay + EatTime.
    logic.gameArea->RainbowEat(TBlockColor::Color4, {0, 0}, GameElements::None, 0.5f);
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 0);
    EXPECT_EQ(logic.m_gameFlow, TGameFlow::EGameState_EffectTime);
    EXPECT_FLOAT_EQ(logic.m_curStateStartTime, 2.0f);
    EXPECT_EQ(logic.GetCurSpecialEffect(), TSpecialEffect::EEatAColor);
    EXPECT_FLOAT_EQ(logic.m_effectStateDuration, 0.5f + eatTime);

    // With targets the hold covers their common wait.
    logic.gameArea->RainbowEat(TBlockColor::Color1, {0, 0}, GameElements::None, 0.5f);
    // Each painted colour stands three times in either row, which gives 2 x 3 = 6 hits.
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 6);
    EXPECT_FLOAT_EQ(logic.m_effectStateDuration, MatchConfig::Instance().RainbowEatDelayTime + 0.5f + eatTime);
    EXPECT_EQ(logic.m_effectStep, TSpecialEffectStep::UnStart);
}

TEST_F(GameLogicSpecialEffectTest, TheEffectEndsOnlyOnceItsDurationHasPassed) {
    GameBlock* piece = logic.gameArea->m_blocks[4][1];
    piece->hitBy = HitType::Rainbow;
    logic.SetSpecialEffectState(TSpecialEffect::EEatAColor, 1.0f, 0.0f);

    // The argument is time since the effect began, not the game clock, which already reads 2.
    // Reaching the duration of 1 exactly does not end the effect; 1.02 does, and that also clears
    // the piece's rainbow mark.
    logic.EffectRainbow(1.0f);
    EXPECT_EQ(logic.m_effectStep, TSpecialEffectStep::UnStart);
    EXPECT_EQ(piece->hitBy, HitType::Rainbow);

    logic.EffectRainbow(1.02f);
    EXPECT_EQ(logic.m_effectStep, TSpecialEffectStep::WaittingToEnd);
    EXPECT_EQ(piece->hitBy, HitType::None);
}

TEST_F(GameLogicSpecialEffectTest, AFlowEndingOnItsSpecialsKeepsItsStateAndStartTime) {
    logic.m_gameFlow = TGameFlow::EGameState_EndEatingSpecial;
    // Differs from the clock's 2, so a fresh stamp would show up below.
    logic.m_curStateStartTime = 1.0f;
    logic.SetSpecialEffectState(TSpecialEffect::EEatAColor, 2.0f, 0.25f);
    EXPECT_EQ(logic.m_gameFlow, TGameFlow::EGameState_EndEatingSpecial);
    EXPECT_FLOAT_EQ(logic.m_curStateStartTime, 1.0f);
    EXPECT_EQ(logic.GetCurSpecialEffect(), TSpecialEffect::EEatAColor);
    EXPECT_FLOAT_EQ(logic.m_effectStateDuration, 2.0f);
    EXPECT_FLOAT_EQ(logic.m_effectStartDelay, 0.25f);
}

}  // namespace
}  // namespace tovanest
