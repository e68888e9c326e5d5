// The per-frame pass visits only the cells whose piece has something to draw: a piece joins when
// it starts to fall, is shoved or is changed from outside the pass, and leaves once it rests on
// its cell. A board at rest is not visited at all and its frames allocate nothing.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/LogicBlock.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board/BoardPicture.h"
#include "tests/board_view/BoardViewWorld.h"
#include "tests/support/AllocationCounter.h"

namespace tovanest {
namespace {

using testing::LevelBuilder;

class DrawnCellsTest : public testing::BoardViewWorld {
protected:
    void SetUp() override {
        Start(LevelBuilder().Full().Stage(9).Steps(20).Colors(4).Seed(77).Goal(1, 1, 20).Rect(0, 0, 4, 3));
        Area().CurTime = 10.0f;
        logic->DrawGraphics();  // the new board is drawn once, whole
    }
    GameBlock& Piece(int x, int y) { return *Area().m_blocks[x][y]; }
    // The cells the pass visits now ('o'), of the level's 5 x 4 board.
    std::string Visited() const {
        std::string out;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                if (x > 0) out += ' ';
                out += logic->m_drawMember[static_cast<std::size_t>(x * GameLogic::BlockCountY + y)] ? 'o' : '.';
            }
            out += '\n';
        }
        return out;
    }
    platform::Vector3 ViewPos(int x, int y) { return Piece(x, y).View()->transform().localPosition(); }
    static std::string Nothing() { return testing::Rows({". . . . .", ". . . . .", ". . . . .", ". . . . ."}); }
};

TEST_F(DrawnCellsTest, ABoardAtRestIsNotVisitedAndItsFramesAllocateNothing) {
    EXPECT_EQ(Visited(), Nothing());
    EXPECT_EQ(logic->m_drawCount, 0);
    testsupport::AllocationCounter allocations;
    for (int frame = 0; frame < 60; ++frame) logic->DrawGraphics();
    EXPECT_EQ(allocations.count(), 0);
}

TEST_F(DrawnCellsTest, APieceIsVisitedFromWhenItStartsMovingUntilItRestsOnItsCell) {
    struct Case {
        const char* what;
        Position cell;
        void (*start)(GameBlock&);
        void (*stop)(GameBlock&);
        bool moving;  // still visited after the frame that drew it
    };
    const Case cases[] = {
        {"falling", {1, 2},
         [](GameBlock& b) {
             b.curState(BlockState::Moving);
             b.y_move = -30;
         },
         [](GameBlock& b) {
             b.y_move = 0;
             b.curState(BlockState::Normal);
         },
         true},
        // Drawn once in the next frame, back where the board has it.
        {"placed elsewhere from outside the pass", {3, 1}, [](GameBlock& b) { b.SetTransPosition({5.0f, 5.0f, 0.0f}); },
         [](GameBlock&) {}, false},
        {"squeezed from outside the pass", {0, 0}, [](GameBlock& b) { b.SetTransScale({50.0f, 100.0f, 1.0f}); },
         [](GameBlock&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBlock& piece = Piece(c.cell.x, c.cell.y);
        c.start(piece);
        logic->DrawGraphics();
        std::string only = Nothing();
        if (c.moving) only[static_cast<std::size_t>(c.cell.y * 10 + c.cell.x * 2)] = 'o';
        EXPECT_EQ(Visited(), only);
        c.stop(piece);
        logic->DrawGraphics();
        EXPECT_EQ(Visited(), Nothing());
        EXPECT_FLOAT_EQ(ViewPos(c.cell.x, c.cell.y).x, GameLogic::GetXPos(static_cast<float>(c.cell.x))) << "back on its cell";
        EXPECT_FLOAT_EQ(ViewPos(c.cell.x, c.cell.y).y, -GameLogic::GetYPos(static_cast<float>(c.cell.y)));
        EXPECT_FLOAT_EQ(piece.Scale().x, 100.0f);
    }
}

// A shove keeps its piece in the pass for as long as it lasts, the delay before it included.
TEST_F(DrawnCellsTest, AShovedPieceIsVisitedUntilItsShoveEnds) {
    Piece(2, 1).AddImpact({50.0f, 0.0f}, 0.2f, 1.0f);
    Piece(4, 3).AddImpact({0.0f, 50.0f}, 0.0f, 2.0f);
    logic->DrawGraphics();
    EXPECT_EQ(Visited(), testing::Rows({/*   0 1 2 3 4 */
                                        /*0*/ ". . . . .",
                                        /*1*/ ". . o . .",
                                        /*2*/ ". . . . .",
                                        /*3*/ ". . . . o"}));
    Area().CurTime = 10.6f;  // the stronger shove (0.4 s) is over
    logic->DrawGraphics();
    EXPECT_EQ(Visited(), testing::Rows({". . . . .", ". . o . .", ". . . . .", ". . . . ."}));
    Area().CurTime = 11.2f;
    logic->DrawGraphics();
    EXPECT_EQ(Visited(), Nothing());
    platform::Transform* picture = Piece(2, 1).View()->transform().find("Ani/G-PIC");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->localPosition().x, 0.0f) << "sprung back";
}

// A swap moves its two pieces by their offsets alone, with no change of their state.
TEST_F(DrawnCellsTest, TheTwoCellsOfASwapAreVisitedWhileItIsAnimated) {
    logic->m_selectedPos = {Position(1, 1), Position(2, 1)};
    logic->timerMoveBlock.Play();
    Piece(1, 1).x_move = 40;
    Piece(2, 1).x_move = -40;
    logic->DrawGraphics();
    EXPECT_EQ(Visited(), testing::Rows({". . . . .", ". o o . .", ". . . . .", ". . . . ."}));
    EXPECT_FLOAT_EQ(ViewPos(1, 1).x, GameLogic::GetXPos(1.0f) + 40.0f);
    logic->timerMoveBlock.Stop();
    Piece(1, 1).x_move = 0;
    Piece(2, 1).x_move = 0;
    logic->DrawGraphics();
    EXPECT_EQ(Visited(), Nothing());
    EXPECT_FLOAT_EQ(ViewPos(2, 1).x, GameLogic::GetXPos(2.0f));
}

}  // namespace
}  // namespace tovanest
