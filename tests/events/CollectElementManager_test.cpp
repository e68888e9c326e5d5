#include "events/CollectElementManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/events/CollectElementKinds.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

// A running level (flow Playing) on a fully defined board, with an active event that counts
// plain pieces of Color1. Frames step the game clock, the board logic and the flights.
class CollectElementManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetClocks();
        logic = std::make_unique<GameLogic>();
        GameArea& area = *logic->gameArea;
        testing::InitFullBoard(area);
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        manager.m_isActive = true;
        manager.CurrentData = CollectElementManager::CollectElementData(CollectElementManager::EType::CollectPurple, platform::DateTime::now());
        manager.m_element = GameElements::Block;
        manager.m_color = TBlockColor::Color1;
        Frame();
    }
    void TearDown() override {
        GameArea& area = *logic->gameArea;
        area.Init();
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        logic.reset();
        testsupport::ResetClocks();
    }

    void Frame(float dt = 0.02f) {
        Timer::s_currentGameTime += dt;
        logic->Update();
        AgileManager::Update();
    }
    GameBlock* Piece(Position cell, TBlockColor color, int hp = 1) {
        return testing::PlacePiece(*logic->gameArea, cell, GameElements::Block, hp, color);
    }
    void Hit(Position cell, Position action, float delay = 0.0f) {
        logic->gameArea->CreateEatCommand(cell, action, GameElements::None)
            ->SetHitBy(HitType::Bomb)
            ->StartDelay(delay)
            ->Start();
    }

    testing::EditorLogCapture capture;
    testing::CollectElementKinds kinds;
    std::unique_ptr<GameLogic> logic;
    CollectElementManager manager;
};

TEST_F(CollectElementManagerTest, OneActionsPiecesAreCountedWhenQueuedAndShownAsOneFlyUpAfterTheLastHit) {
    const Position action(4, 4);
    Piece({3, 4}, TBlockColor::Color1);
    Piece({5, 4}, TBlockColor::Color1);
    Piece({4, 5}, TBlockColor::Color1);
    Piece({4, 3}, TBlockColor::Color2);  // not the event's colour
    Hit({3, 4}, action, 0.0f);
    Hit({5, 4}, action, 0.05f);
    Hit({4, 5}, action, 0.10f);
    Hit({4, 3}, action, 0.15f);  // ends last: it has nothing left to show
    EXPECT_EQ(manager.m_cacheCount, 3) << "counted as the destroying hits are queued";
    ASSERT_EQ(manager.m_displayCollectMap.count(action.ToInt()), 1u);
    EXPECT_EQ(manager.m_displayCollectMap[action.ToInt()].Num1, 3);

    for (int i = 0; i < 100 && logic->gameArea->HasEatCommand(); ++i) {
        Frame();
        if (logic->gameArea->HasEatCommand(4, 5)) {
            EXPECT_EQ(AgileManager::PlayingCount(), 0) << "shown only after the last counted hit";
        }
    }
    EXPECT_FALSE(logic->gameArea->HasEatCommand());
    EXPECT_EQ(AgileManager::PlayingCount(), 1) << "one fly-up with the total";
    EXPECT_EQ(manager.m_displayCollectMap[action.ToInt()].Num1, 0);
    EXPECT_EQ(manager.m_displayCollectMap[action.ToInt()].Num2, 0);
}

TEST_F(CollectElementManagerTest, APieceNeedingTwoHitsCountsOnceOnTheHitThatDestroysIt) {
    Piece({2, 2}, TBlockColor::Color1, 2);
    Hit({2, 2}, {1, 2});
    EXPECT_EQ(manager.m_cacheCount, 0);
    Hit({2, 2}, {3, 2});
    EXPECT_EQ(manager.m_cacheCount, 1);
    EXPECT_EQ(manager.m_displayCollectMap.count(Position(3, 2).ToInt()), 1u);
}

TEST_F(CollectElementManagerTest, OnlyTheEventsElementAndColourCountWhileTheLevelIsInPlay) {
    struct Case {
        const char* what;
        bool active;
        bool finished;
        TGameFlow flow;
        TBlockColor eventColor;
        GameElements element;
        TBlockColor color;
        bool counts;
    };
    const Case cases[] = {
        {"plain piece in play", true, false, TGameFlow::EGameState_Playing, TBlockColor::Color1, GameElements::Block, TBlockColor::Color1, true},
        {"during effects", true, false, TGameFlow::EGameState_EffectTime, TBlockColor::Color1, GameElements::Block, TBlockColor::Color1, true},
        {"end-of-level specials", true, false, TGameFlow::EGameState_EndEatingSpecial, TBlockColor::Color1, GameElements::Block, TBlockColor::Color1, false},
        {"other colour", true, false, TGameFlow::EGameState_Playing, TBlockColor::Color1, GameElements::Block, TBlockColor::Color3, false},
        {"any colour", true, false, TGameFlow::EGameState_Playing, TBlockColor::None, GameElements::Block, TBlockColor::Color3, true},
        {"other element", true, false, TGameFlow::EGameState_Playing, TBlockColor::None, GameElements::Box, TBlockColor::None, false},
        {"inactive", false, false, TGameFlow::EGameState_Playing, TBlockColor::Color1, GameElements::Block, TBlockColor::Color1, false},
        {"record finished", true, true, TGameFlow::EGameState_Playing, TBlockColor::Color1, GameElements::Block, TBlockColor::Color1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.m_isActive = c.active;
        manager.CurrentData->currentLevel = c.finished ? manager.GetTotalLevel() : 0;
        manager.m_color = c.eventColor;
        manager.m_cacheCount = 0;
        manager.m_displayCollectMap.clear();
        logic->m_gameFlow = c.flow;
        manager.ListenActionPos({1, 1}, c.element, c.color);
        EXPECT_EQ(manager.m_cacheCount, c.counts ? 1 : 0);
        manager.CollectImmediate(2, 2, 3, c.element, c.color, 0.0f);
        EXPECT_EQ(manager.m_cacheCount, c.counts ? 2 : 0) << "an immediate collection counts one, whatever it shows";
    }
}

TEST_F(CollectElementManagerTest, AnImmediateCollectionFliesAfterItsDelayAndALevelStartForgetsTheCount) {
    manager.CollectImmediate(2, 2, 3, GameElements::Block, TBlockColor::Color1, 0.3f);
    EXPECT_EQ(manager.m_cacheCount, 1);
    EXPECT_EQ(AgileManager::PlayingCount(), 1);
    manager.ListenActionPos({1, 1}, GameElements::Block, TBlockColor::Color1);
    manager.ResetTaskTempTarget();
    EXPECT_EQ(manager.m_cacheCount, 0);
    EXPECT_TRUE(manager.m_displayCollectMap.empty());
}

}  // namespace
}  // namespace tovanest
