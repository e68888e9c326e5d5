// The checks that follow every move in the board tick: chess pieces are queued on the second frame,
// lanterns and bow-tie boxes change on the second frame at rest and mole boxes heal on the third;
// the shared delay of the move's long effects holds the last three back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/stage/StageData.h"
#include "player/GameItem.h"
#include "board/stage/MoleBox.h"
#include "tests/level/ObstacleLogicTest.h"

namespace tovanest {
namespace {

// A lantern at (1, 1), knocked down to 1 hp in an earlier move, a bow-tie box at (7, 1), a chess
// piece at (4, 3) and, under the pieces of (6, 3) .. (7, 4), a mole box. Swapping (2, 4) with (2, 5) lines up three purples in row 5, away
// from all of them; swapping (1, 2) with (1, 3) lines up three reds in row 2, beside the lantern.
const std::vector<std::string_view> kBoard = {/*    0 1  2 3 4  5 6 7  8 */
                                              /*0*/ "R G  B Y P  O R G  B",
                                              /*1*/ "B l1 P O R  G B b2 P",
                                              /*2*/ "R O  R G B  Y P O  R",
                                              /*3*/ "R R  B Y c1 O R G  B",
                                              /*4*/ "B Y  P O R  G B Y  P",
                                              /*5*/ "P P  R G B  Y P O  R"};

class PostMoveChecksTest : public testing::ObstacleLogicTest {
protected:
    void SetUpBoard(int moves = 20) {
        Board(testing::Layers{.piece = kBoard}, moves);
        Goal(0, GameElements::Block, 99);  // keeps the level open
        area->ElementLayerIndex[static_cast<std::size_t>(GameElements::MoleBox)] = 4;
        StageData level;
        stage::MoleBox box;
        box.position = Position(6, 3);
        box.hp = 3;
        level.moleBox.moleBox.push_back(box);
        Obstacles(level);
    }
    GameBlock& Find(GameElements element) const {
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y)
                if (area->m_blocks[x][y] != nullptr && area->m_blocks[x][y]->Element() == element) return *area->m_blocks[x][y];
        throw std::logic_error("no such piece");
    }
    GameBlock& Lantern() const { return Find(GameElements::Lantern); }
    GameBlock& BowTie() const { return Find(GameElements::BowTieBox); }
    // What the checks have done so far.
    std::string State() const {
        return "lantern " + std::to_string(Lantern().hp) + ", bow-tie " + std::to_string(BowTie().hp) + ", mole " +
               std::to_string(area->moleBox.moleBox.at(0).hp) + ", chess queued " + std::to_string(logic->m_needJumpChess.size());
    }
    // The swap away from every obstacle; the frames count from it.
    void MoveAway() {
        Swap({2, 4}, {2, 5});
        framesSinceMove = 0;
    }
    // The state after each of the frames (counted from the move).
    std::vector<std::string> Timeline(const std::vector<int>& frames) {
        std::vector<std::string> out;
        for (int frame : frames) {
            Frames(frame - framesSinceMove);
            framesSinceMove = frame;
            out.push_back(std::to_string(frame) + ": " + State());
        }
        return out;
    }

    int framesSinceMove = 0;
};

TEST_F(PostMoveChecksTest, EachCheckFiresOnceOnItsFrameAfterTheMove) {
    SetUpBoard();
    MoveAway();
    EXPECT_EQ(Timeline({1, 2, 3, 10}), (std::vector<std::string>{
                                           "1: lantern 1, bow-tie 2, mole 3, chess queued 0",
                                           "2: lantern 2, bow-tie 1, mole 3, chess queued 1",
                                           "3: lantern 2, bow-tie 1, mole 4, chess queued 0",
                                           "10: lantern 2, bow-tie 1, mole 4, chess queued 0",
                                       }));
    EXPECT_EQ(area->m_blocks[4][2]->Element(), GameElements::Chess) << "it climbed once";
}

TEST_F(PostMoveChecksTest, TheSharedDelayHoldsLanternsBowTiesAndMoleBoxesButNotTheChessPieces) {
    SetUpBoard();
    MoveAway();
    area->SetBowTieDelayDestroyTime(0.51f);  // as a long line clear of the move would
    area->SetBowTieDelayDestroyTime(0.2f);   // a shorter effect does not lower it
    // The delay runs out in the 31st frame (at 60 frames a second), which starts the countdowns.
    EXPECT_EQ(Timeline({2, 31, 32, 33}), (std::vector<std::string>{
                                             "2: lantern 1, bow-tie 2, mole 3, chess queued 1",
                                             "31: lantern 1, bow-tie 2, mole 3, chess queued 0",
                                             "32: lantern 2, bow-tie 1, mole 3, chess queued 0",
                                             "33: lantern 2, bow-tie 1, mole 4, chess queued 0",
                                         }));
}

TEST_F(PostMoveChecksTest, OnlyTheChessCountdownRunsWhileTheLevelFlowIsNotBackAtPlay) {
    SetUpBoard();
    MoveAway();
    // Items waiting to be placed on the board hold the flow before play; the chess piece climbs
    // all the same.
    logic->m_prePlayingItem.emplace_back(GameItem::None, PrePlayingItems::Type::PreGameItem, 1);
    logic->m_gameFlow = TGameFlow::EGameState_PrePlaying;
    EXPECT_EQ(Timeline({2, 20}), (std::vector<std::string>{
                                     "2: lantern 1, bow-tie 2, mole 3, chess queued 1",
                                     "20: lantern 1, bow-tie 2, mole 3, chess queued 0",
                                 }));
    logic->m_prePlayingItem.clear();
    EXPECT_EQ(Timeline({21, 22, 23}), (std::vector<std::string>{
                                          "21: lantern 1, bow-tie 2, mole 3, chess queued 0",
                                          "22: lantern 2, bow-tie 1, mole 3, chess queued 0",
                                          "23: lantern 2, bow-tie 1, mole 4, chess queued 0",
                                      }));
}

TEST_F(PostMoveChecksTest, ALanternHitInAMoveRelightsOnlyAfterTheNextMoveThatLeavesItAlone) {
    SetUpBoard();
    Lantern().hp = 2;
    Swap({1, 2}, {1, 3});
    RunUntilQuiet();
    EXPECT_EQ(Lantern().hp, 1) << "hit beside the match, and not relit in the same move";
    EXPECT_TRUE(Lantern().hasinStep);

    Swap({2, 4}, {2, 5});
    RunUntilQuiet();
    EXPECT_EQ(Lantern().hp, 2);
}

TEST_F(PostMoveChecksTest, BowTieBoxesAlternateFromMoveToMoveAndAllOpenForTheLastMove) {
    struct Case {
        int movesBefore;
        int hpBefore;
        int hpAfter;
    };
    for (const Case c : {Case{20, 1, 2}, Case{20, 2, 1}, Case{2, 1, 1}, Case{2, 2, 1}}) {
        SCOPED_TRACE(std::to_string(c.movesBefore) + " moves, hp " + std::to_string(c.hpBefore));
        SetUpBoard(c.movesBefore);
        BowTie().hp = c.hpBefore;
        Swap({2, 4}, {2, 5});
        Frames(3);
        EXPECT_EQ(BowTie().hp, c.hpAfter);
        RunUntilQuiet();
    }
}

}  // namespace
}  // namespace tovanest
