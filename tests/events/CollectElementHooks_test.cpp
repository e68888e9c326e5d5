// The collection event's hooks in a running level: the board's hits count the event's pieces as
// their destroying hits are queued and show one "+N" fly-up per action cell once its last hit is
// done; only the kind's element and colour count, only while the level is in play; the moves left
// of a won level add their share and the end-of-level conversion takes the event's pieces first.
#include "events/CollectElementManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/GameArea.h"
#include "board/ExchangeReslut.h"
#include "board/GameBlock.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/data/DB.h"
#include "framework/util/Timer.h"
#include "play/GameLogic.h"
#include "play/LevelListeners.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/events/CollectElementKinds.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using EType = CollectElementManager::EType;

// A running level (flow Playing) with the purple kind active (plain pieces of Color5, 'P' in the
// pictures). Frames step the game clock, the board logic and the flights.
class CollectElementHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Frame moves the static game clocks forward, so they are reset before a test and again in
        // TearDown; otherwise one test's elapsed time would carry into the next.
        testsupport::ResetClocks();
        // The stored record outlives the manager object. It goes before the manager is built and
        // again in TearDown, so that no test starts from another test's progress.
        DB::DeleteKey(CollectElementManager::CollectElementData::kKey);
        logic = std::make_unique<GameLogic>();
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        manager = std::make_unique<CollectElementManager>();
        Open(EType::CollectPurple);
    }
    // The area belongs to the logic, so the board is emptied through the reference before logic is
    // reset, and the manager goes before the logic it listened to. The stored record is deleted
    // last, after the manager is gone.
    void TearDown() override {
        GameArea& area = *logic->gameArea;
        area.Init();
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        manager.reset();
        logic.reset();
        DB::DeleteKey(CollectElementManager::CollectElementData::kKey);
        testsupport::ResetClocks();
    }

    // The kind's window is open with a fresh record.
    void Open(EType type) {
        // The clear comes before the assignments, so it cannot drop the new record. Element and
        // colour are copied from the kind's setting, as the hooks compare with the manager's own
        // fields. The type must have a setting, since the pointer is used unchecked. A test that
        // changes values in kinds does so before calling this.
        manager->DevClear();
        manager->CurrentData = CollectElementManager::CollectElementData(type, platform::DateTime::now());
        const CollectElementSetting* setting = CollectElementManager::GetSettingByType(type);
        manager->m_element = setting->m_element;
        manager->m_color = setting->m_color;
        manager->m_isActive = true;
    }
    // Both clocks move before the logic and the flights are updated, so the two updates see the
    // new time. The default step is 0.02 s, or 50 frames to a second of game time.
    void Frame(float dt = 0.02f) {
        Timer::s_currentGameTime += dt;
        Timer::s_currentTime += dt;
        logic->Update();
        AgileManager::Update();
    }
    void Settle() {
        // The cap of 200 frames, 4 s of game time at the default step, keeps a command that never
        // finishes from hanging the test. Reaching it does not fail anything here; the checks
        // after the call have to notice.
        for (int i = 0; i < 200 && logic->gameArea->HasEatCommand(); ++i) Frame();
    }
    void Hit(Position cell, Position action, float delay = 0.0f) {
        // cell is the piece that is hit and action the cell of the move or special that caused it,
        // under which the hits of one action are grouped. Start comes last in the chain, once the
        // hit type and delay are set.
        logic->gameArea->CreateEatCommand(cell, action, GameElements::None)->SetHitBy(HitType::Bomb)->StartDelay(delay)->Start();
    }
    GameArea& area() { return *logic->gameArea; }

    testing::EditorLogCapture capture;
    // Members are built before SetUp runs, so the kinds are in place when Open asks for a setting.
    // They are declared ahead of logic and manager and therefore outlive both.
    testing::CollectElementKinds kinds;
    std::unique_ptr<GameLogic> logic;
    std::unique_ptr<CollectElementManager> manager;
};

TEST_F(CollectElementHooksTest, OneActionsPiecesCountWhenQueuedAndShowOneFlyUpWithTheirTotal) {
    testing::Paint(area(), {/*    0 1 2 3 4 5 6 7 8 */
                            /*0*/ ". . . . R . . . .",
                            /*1*/ ". . . P . P . . .",
                            /*2*/ ". . . . P . . . ."});
    const Position action(4, 1);  // the special that went off here
    // The delays are staggered by 0.05 s so that the hits finish on different frames. The purple
    // piece at (4,2) is the last counted one, and the red piece at (4,0) ends after it.
    Hit({3, 1}, action, 0.0f);
    Hit({5, 1}, action, 0.05f);
    Hit({4, 2}, action, 0.10f);
    Hit({4, 0}, action, 0.15f);  // not the event's colour; ends last with nothing left to show
    // No frame has run yet, so the 3 can only come from queueing the hits: three purple pieces add
    // one apiece and the red one adds nothing.
    EXPECT_EQ(manager->m_cacheCount, 3) << "counted as the destroying hits are queued";
    EXPECT_EQ(manager->m_displayCollectMap[action.ToInt()].Num1, 3);

    // Settle written out, so that the fly-ups can be checked after each frame while the hit on
    // (4,2) is still pending.
    for (int i = 0; i < 200 && area().HasEatCommand(); ++i) {
        Frame();
        if (area().HasEatCommand(4, 2)) {
            EXPECT_EQ(AgileManager::PlayingCount(), 0) << "shown only after the last counted hit";
        }
    }
    EXPECT_EQ(testing::Picture(area(), 3), testing::Rows({/*0*/ ". . . . . . . . .",
                                                          /*1*/ ". . . . . . . . .",
                                                          /*2*/ ". . . . . . . . ."}));
    EXPECT_EQ(AgileManager::PlayingCount(), 1) << "one fly-up, \"+3\"";
    // Indexing creates a missing entry, so these two lines ask for zero totals and not for the
    // entry to be gone.
    EXPECT_EQ(manager->m_displayCollectMap[action.ToInt()].Num1, 0);
    EXPECT_EQ(manager->m_displayCollectMap[action.ToInt()].Num2, 0);
}

TEST_F(CollectElementHooksTest, APieceNeedingTwoHitsCountsOnceOnTheHitThatDestroysIt) {
    testing::Paint(area(), {/*    0 1 2 3 */
                            /*0*/ ". . . .",
                            /*1*/ ". . P ."});
    // m_blocks is indexed by x and then y, the same order as Position.
    area().m_blocks[2][1]->hp = 2;  // the purple piece at (2,1) takes two hits
    Hit({2, 1}, {1, 1});
    EXPECT_EQ(manager->m_cacheCount, 0);
    // The first hit has to finish before the second is queued. Whether a hit destroys the piece is
    // judged at queueing, and that needs the hp already down to 1.
    Settle();
    EXPECT_EQ(area().m_blocks[2][1]->hp, 1);
    // The second hit names another action cell, (3,1) instead of (1,1), so the key found in the
    // map tells which of the two hits was counted.
    Hit({2, 1}, {3, 1});
    EXPECT_EQ(manager->m_cacheCount, 1);
    EXPECT_EQ(manager->m_displayCollectMap.count(Position(3, 1).ToInt()), 1u) << "keyed to the destroying hit's cell";
    Settle();
    // The picture is nine cells wide and only four columns were painted; the rest show as #.
    EXPECT_EQ(testing::Picture(area(), 2), testing::Rows({/*0*/ ". . . . # # # # #", /*1*/ ". . . . # # # # #"}));
    EXPECT_EQ(manager->m_cacheCount, 1);
}

TEST_F(CollectElementHooksTest, OnlyTheKindsElementAndColourCountWhileTheLevelIsInPlay) {
    struct Case {
        const char* what;
        bool active;
        bool finished;
        TGameFlow flow;
        TBlockColor kindColor;
        GameElements element;
        TBlockColor color;
        bool counts;
    };
    // A kind colour of None matches pieces of whatever colour. A record is finished when its level
    // equals the total number of levels, even while the manager is still active.
    const Case cases[] = {
        {"purple piece in play", true, false, TGameFlow::EGameState_Playing, TBlockColor::Color5, GameElements::Block, TBlockColor::Color5, true},
        {"during effects", true, false, TGameFlow::EGameState_EffectTime, TBlockColor::Color5, GameElements::Block, TBlockColor::Color5, true},
        {"end-of-level specials", true, false, TGameFlow::EGameState_EndEatingSpecial, TBlockColor::Color5, GameElements::Block, TBlockColor::Color5, false},
        {"end-of-level conversion", true, false, TGameFlow::EGameState_EndStepRewarding, TBlockColor::Color5, GameElements::Block, TBlockColor::Color5, false},
        {"other colour", true, false, TGameFlow::EGameState_Playing, TBlockColor::Color5, GameElements::Block, TBlockColor::Color3, false},
        {"an obstacle", true, false, TGameFlow::EGameState_Playing, TBlockColor::Color5, GameElements::Box, TBlockColor::None, false},
        {"any colour", true, false, TGameFlow::EGameState_Playing, TBlockColor::None, GameElements::Block, TBlockColor::Color3, true},
        {"inactive", false, false, TGameFlow::EGameState_Playing, TBlockColor::Color5, GameElements::Block, TBlockColor::Color5, false},
        {"record finished", true, true, TGameFlow::EGameState_Playing, TBlockColor::Color5, GameElements::Block, TBlockColor::Color5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->m_isActive = c.active;
        manager->CurrentData->currentLevel = c.finished ? manager->GetTotalLevel() : 0;
        manager->m_color = c.kindColor;
        // Count, map and fly-ups are cleared for each case, so the numbers below start from zero
        // and do not depend on the order of the table.
        manager->m_cacheCount = 0;
        manager->m_displayCollectMap.clear();
        AgileManager::Clear();
        // The flow is assigned directly, so just its value changes. The conversion tests below go
        // through SetGameFlow because they need the phase itself to run.
        logic->m_gameFlow = c.flow;
        manager->ListenActionPos({1, 1}, c.element, c.color);
        EXPECT_EQ(manager->m_cacheCount, c.counts ? 1 : 0);
        // The 3 is the number shown, not the number counted. In a counting case the call above
        // gives 1 and this one makes it 2, and the single fly-up is this call's, since a listened
        // hit shows nothing until it is done.
        manager->CollectImmediate(2, 2, 3, c.element, c.color, 0.0f);
        EXPECT_EQ(manager->m_cacheCount, c.counts ? 2 : 0) << "an immediate collection counts one, whatever it shows";
        EXPECT_EQ(AgileManager::PlayingCount(), c.counts ? 1 : 0) << "no fly-up for what does not count";
    }
}

TEST_F(CollectElementHooksTest, TwoFlyBombsSwappedShowThreeAndCountOne) {
    Open(EType::CollectFlyBomb);
    testing::Paint(area(), {/*    0 1 2 */
                            /*0*/ ". F F",
                            /*1*/ "R G B"});
    const ExchangeReslut swap = area().CanExchange({1, 0}, {2, 0}, false);
    // Processing a refused swap would make the counts below meaningless, so the test stops here if
    // the two bombs cannot be swapped.
    ASSERT_TRUE(swap.result);
    area().ProcessExchange(swap);
    EXPECT_EQ(manager->m_cacheCount, 1) << "the swap itself counts one, shown as \"+3\"";
    // At least one, because other flights started by the swap may be playing in the same manager.
    EXPECT_GE(AgileManager::PlayingCount(), 1);
}

TEST_F(CollectElementHooksTest, AnImmediateCollectionFliesAfterItsDelayAndALevelStartForgetsTheCount) {
    manager->CollectImmediate(2, 2, 3, GameElements::Block, TBlockColor::Color5, 0.3f);
    EXPECT_EQ(manager->m_cacheCount, 1);
    // No frame has run, so a fly-up still waiting out its 0.3 s delay already counts as playing.
    EXPECT_EQ(AgileManager::PlayingCount(), 1);
    // This brings the count to 2, one from each call, so the zero after the reset is the reset's
    // own work.
    manager->ListenActionPos({1, 1}, GameElements::Block, TBlockColor::Color5);
    manager->ResetTaskTempTarget();
    EXPECT_EQ(manager->m_cacheCount, 0);
    EXPECT_TRUE(manager->m_displayCollectMap.empty());
}

// The end-of-level conversion of the moves left, then the win's banking.
TEST_F(CollectElementHooksTest, MovesLeftAddTheirShareBeforeTheWinBanksTheCount) {
    struct Case {
        const char* what;
        EType kind;
        int flowMulti;
        bool finished;
        int added;
    };
    const Case cases[] = {
        {"purple, 2 per move", EType::CollectPurple, 2, false, 10},
        {"fly bombs, 1 per move", EType::CollectFlyBomb, 1, false, 5},
        {"finished record", EType::CollectPurple, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The multiplier is set on both kinds, whichever the case opens, and before Open looks up
        // the setting.
        kinds.purple.m_rewardFlowMulti = c.flowMulti;
        kinds.flyBomb.m_rewardFlowMulti = c.flowMulti;
        Open(c.kind);
        if (c.finished) manager->CurrentData->currentLevel = manager->GetTotalLevel();
        manager->m_cacheCount = 3;  // gathered while playing
        EXPECT_EQ(manager->GetRewardFlowMulti(), c.flowMulti);
        // Five moves left at 2 per move add 10 to the 3 already gathered, making 13; at 1 per move
        // they add 5, making 8. A finished record adds nothing and the 3 stays.
        manager->AddEndStepRewardingCount(5);
        EXPECT_EQ(manager->m_cacheCount, 3 + c.added);
        LevelListeners::CollectTaskTarget();
        EXPECT_EQ(manager->m_cacheCount, 0);
        // 100 and 10 are the sizes of the first level of the two kinds. 13 and 8 stay below them,
        // so the banked count appears unchanged as experience. With a finished record the count is
        // still cleared, but the experience stays 0.
        EXPECT_EQ(manager->GetCurrentExp(), c.finished ? 0 : (3 + c.added) % (c.kind == EType::CollectPurple ? 100 : 10));
    }
}

TEST_F(CollectElementHooksTest, TheConversionTakesTheKindsPiecesFirstAndFliesTheirShare) {
    kinds.purple.m_rewardFlowMulti = 2;
    Open(EType::CollectPurple);
    // With a single entry in the weights the draw has one possible outcome, so the exact picture
    // can be compared.
    logic->bombCoinWeight = {GameElements::Bomb};  // the conversion's usual choice: a bomb (X)
    testing::Paint(area(), {/*    0 1 2 3 4 */
                            /*0*/ "R G P B Y",
                            /*1*/ "G B R P G"});
    // Two moves for two purple pieces, at (2,0) and (3,1): if the preference failed, a conversion
    // would land on another colour and the picture would differ.
    area().LeftSteps(2);
    logic->SetGameFlow(TGameFlow::EGameState_EndStepRewarding);
    Frame();
    EXPECT_EQ(testing::Picture(area(), 2), testing::Rows({/*0*/ "R G X B Y # # # #",
                                                          /*1*/ "G B R X G # # # #"}))
        << "the two purple pieces are converted, none of the others";
    // The whole share is in the count after the first frame, while the fly-ups are still to come.
    // The loop below then runs the phase out, for at most 300 frames, to show that nothing is
    // counted twice.
    EXPECT_EQ(manager->m_cacheCount, 4) << "2 moves x 2";
    for (int i = 0; i < 300 && logic->m_gameFlow == TGameFlow::EGameState_EndStepRewarding; ++i) Frame();
    EXPECT_EQ(manager->m_cacheCount, 4) << "the fly-ups of the converted pieces add nothing";
}

TEST_F(CollectElementHooksTest, TheFlyBombKindTurnsEveryConvertedPieceIntoAFlyBomb) {
    Open(EType::CollectFlyBomb);
    EXPECT_TRUE(manager->IsFlyBombActive());
    EXPECT_TRUE(manager->IsEndStepColletElement(GameElements::Block, TBlockColor::Color2)) << "every piece is preferred";
    // The weights ask for a bomb, so an F in the result shows that the active kind overrides the
    // usual choice.
    logic->bombCoinWeight = {GameElements::Bomb};
    testing::Paint(area(), {/*    0 1 2 3 */
                            /*0*/ "R G B Y"});
    area().LeftSteps(3);
    logic->SetGameFlow(TGameFlow::EGameState_EndStepRewarding);
    Frame();
    const std::string after = testing::Picture(area(), 1);
    // Which three of the four cells are taken is random, so the fly bombs are counted instead of
    // comparing the picture.
    int flyBombs = 0;
    for (char c : after) flyBombs += c == 'F' ? 1 : 0;
    EXPECT_EQ(flyBombs, 3) << after;  // three of the four pieces, whichever the draw took
    // m_isActive is still true here, so the finished level alone turns both answers to false.
    manager->CurrentData->currentLevel = manager->GetTotalLevel();
    EXPECT_FALSE(manager->IsFlyBombActive()) << "a finished record asks for nothing";
    EXPECT_FALSE(manager->IsEndStepColletElement(GameElements::Block, TBlockColor::Color2));
}

}  // namespace
}  // namespace tovanest
