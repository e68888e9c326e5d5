// The sample levels of the obstacle kinds, played from their files by the hint's swaps through the
// touch input until their goals are met: each kind reaches its end state and its goal counts it
// once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/hits/GridCommandContainer.h"
#include "framework/util/Timer.h"
#include "platform/ui/Gestures.h"
#include "tests/level/LevelFileTest.h"
#include "tests/level/StageFiles.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ObstacleLevelsTest : public testing::LevelFileTest {
protected:
    void Play(int stage) {
        LoadLevel(testing::ReadText(testing::kStageDir / ("Stage" + std::to_string(stage) + "_1.txt")));
        Start();
        ASSERT_NE(logic, nullptr);
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        area = logic->gameArea.get();
    }
    static platform::GestureEvent At(Position cell) {
        platform::GestureEvent g;
        g.screenPosition = {GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                            GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell)};
        return g;
    }
    void Frame() {
        // The game loop's order: the clocks and the delayed actions, the flights, then the level.
        Timer::AdvanceClocks(kFrame);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    // Swaps the hint's pieces by a drag whenever the board waits for the player, until the level's
    // own finish check (run once the board rests) finds the goals met (true) or the level lost,
    // or 200 s of game time have run out. Counts the moves made.
    bool PlayToWin() {
        for (int frame = 0; frame < 12000; ++frame) {
            if (logic->m_hasProgressFinished) return logic->GetFailReason() == TGameFailReason::None;
            const bool waiting = logic->IsMoveAble() && logic->IsNothingMoving(true) &&
                                 GridCommandContainer::BoardCommandCount() == 0 && !area->m_needProcessDropDownEnd;
            if (waiting && logic->Help(true)) {
                const ExchangeReslut hint = logic->m_help;
                logic->OnTouchBegin(At(hint.p1));
                logic->OnTouchMove(At(hint.p2));
                logic->OnTouchEnd(At(hint.p2));
                ++moves;
            }
            Frame();
        }
        return false;
    }
    // The cells of the used rectangle that pass the test.
    int Cells(const std::function<bool(int, int)>& test) const {
        int n = 0;
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y)
                if (area->HasGridDatas(x, y, false) && test(x, y)) ++n;
        return n;
    }
    int Goal(int slot) const { return area->CollectTargets[static_cast<std::size_t>(slot)]->currentNum; }

    GameArea* area = nullptr;
    int moves = 0;
};

TEST_F(ObstacleLevelsTest, TheMoleBoxLevelIsWonWhenItsBoxBreaks) {
    Play(101);
    ASSERT_EQ(area->moleBox.moleBox.size(), 1u);
    ASSERT_TRUE(PlayToWin()) << moves << " moves";
    EXPECT_EQ(area->moleBox.moleBox.at(0).hp, 0);
    EXPECT_EQ(Cells([&](int x, int y) { return area->HasGridElement(x, y, GameElements::MoleBox); }), 0);
    EXPECT_EQ(Goal(0), 1);
}

TEST_F(ObstacleLevelsTest, TheFruitBoxLevelIsWonWhenItsThreeFruitHaveLeft) {
    Play(102);
    ASSERT_TRUE(PlayToWin()) << moves << " moves";
    EXPECT_TRUE(area->FruitBoxs.fruitBoxs.empty());
    EXPECT_EQ(Goal(0), 1);
    EXPECT_EQ(Goal(1), 3);
}

TEST_F(ObstacleLevelsTest, TheChessLevelIsWonWhenBothChessPiecesHaveLeft) {
    Play(103);
    ASSERT_TRUE(PlayToWin()) << moves << " moves";
    EXPECT_EQ(Goal(0), 2);
    EXPECT_EQ(Cells([&](int x, int y) {
                  const GameBlock* piece = area->m_blocks[x][y];
                  return piece != nullptr && piece->Element() == GameElements::Chess && piece->curState() != BlockState::Destory;
              }),
              0);
}

TEST_F(ObstacleLevelsTest, TheDogFoodLevelIsWonByItsHitsAndTheDogFoodLeaves) {
    Play(104);
    ASSERT_TRUE(PlayToWin()) << moves << " moves";
    EXPECT_EQ(Goal(0), 8);
    EXPECT_EQ(Cells([&](int x, int y) { return area->HasGridElement(x, y, GameElements::DogFood); }), 0);
}

TEST_F(ObstacleLevelsTest, TheEmitterLevelIsWonByItsHitsAndTheEmittersLeave) {
    Play(105);
    ASSERT_TRUE(PlayToWin()) << moves << " moves";
    EXPECT_EQ(Goal(0), 6);
    EXPECT_EQ(Cells([&](int x, int y) { return area->HasGridElement(x, y, GameElements::Emitter); }), 0);
}

// The level's goal counts the pieces of the kind taken off the board; none of them is left.
struct PieceLevel {
    int stage;
    GameElements kind;
    int goal;
};

TEST_F(ObstacleLevelsTest, TheLanternAndBowTieLevelsAreWonWhenTheirPiecesHaveGone) {
    for (const PieceLevel level : {PieceLevel{106, GameElements::Lantern, 3}, PieceLevel{107, GameElements::BowTieBox, 3}}) {
        SCOPED_TRACE(ToString(level.kind));
        Play(level.stage);
        ASSERT_TRUE(PlayToWin()) << moves << " moves";
        EXPECT_EQ(Goal(0), level.goal);
        EXPECT_EQ(Cells([&](int x, int y) {
                      const GameBlock* piece = area->m_blocks[x][y];
                      return piece != nullptr && piece->Element() == level.kind && piece->curState() != BlockState::Destory;
                  }),
                  0);
    }
}

TEST_F(ObstacleLevelsTest, TheUnderCreamLevelIsWonWhenItsCansHaveBrokenAndTheCreamTheySpreadIsCleared) {
    Play(108);
    ASSERT_TRUE(PlayToWin()) << moves << " moves";
    EXPECT_EQ(Goal(0), 2) << "both cans";
    EXPECT_GT(area->CollectTargets[1]->targetNum, 1) << "the cans raised the cream goal by what they spread";
    EXPECT_EQ(Goal(1), area->CollectTargets[1]->targetNum);
    EXPECT_EQ(Cells([&](int x, int y) { return area->HasGridElement(x, y, GameElements::UnderCream); }), 0);
}

TEST_F(ObstacleLevelsTest, TheHatLevelIsWonByItsHitsAndTheHatsClose) {
    Play(109);
    ASSERT_FALSE(area->IsHatClose());
    ASSERT_TRUE(PlayToWin()) << moves << " moves";
    EXPECT_EQ(Goal(0), 6);
    EXPECT_TRUE(area->IsHatClose());
}

}  // namespace
}  // namespace tovanest
