// The in-level boosters on a tapped cell: the hammer strikes what the cell holds, the line
// boosters sweep the cell's row or column both ways; a cell they cannot act on takes nothing.
#include "play/GameLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/MatchConfig.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/HitPicture.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

using testing::Rows;

// The painted rows set up the cases: column 2 of row 1 is a defined cell with no piece, column 4
// of row 1 is a hole, and the other cells hold pieces. No test runs a frame, so the hits stay
// queued where Hits() can read them.
class GameLogicBoostersTest : public ::testing::Test {
protected:
    GameLogicBoostersTest() {
        MatchConfig::ResetInstance();
        testing::Paint(*logic.gameArea, {/*    0 1 2 3 4 5 6 7 8 */
                                         /*0*/ "R G B Y R G B Y R",
                                         /*1*/ "G B . R # Y P O G",
                                         /*2*/ "B G Y B R R O Y B"});
    }
    ~GameLogicBoostersTest() override {
        logic.gameArea->Init();  // the queued hits back into the pool
        testing::Paint(*logic.gameArea, {});
    }
    std::string Hits() const { return testing::HitKinds(*logic.gameArea, 3); }

    // Declared before logic, so it is in place while the logic is built and outlives it.
    testing::EditorLogCapture m_capture;
    GameLogic logic;
};

TEST_F(GameLogicBoostersTest, TheHammerStrikesOnlyACellWithSomethingOnIt) {
    struct Case {
        const char* name;
        int x, y;
        bool applied;
    };
    // The first two cases sit one step outside the valid range: x = -1, and y equal to Height,
    // since rows end at Height - 1.
    const std::vector<Case> cases = {
        {"off the board", -1, 1, false},
        {"below the board", 3, GameArea::Height, false},
        {"a hole", 4, 1, false},
        {"a defined cell without a piece", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(logic.HammerEat(c.x, c.y), c.applied);
    }
    // A false result alone would not show that nothing was queued, so the picture is checked too.
    EXPECT_EQ(Hits(), Rows({/*    0 1 2 3 4 5 6 7 8 */
                            /*0*/ ". . . . . . . . .",
                            /*1*/ ". . . . # . . . .",
                            /*2*/ ". . . . . . . . ."}));
    EXPECT_TRUE(logic.HammerEat(5, 1));
    EXPECT_EQ(Hits(), Rows({/*    0 1 2 3 4 5 6 7 8 */
                            /*0*/ ". . . . . . . . .",
                            /*1*/ ". . . . # I . . .",
                            /*2*/ ". . . . . . . . ."}));
}

TEST_F(GameLogicBoostersTest, TheLineBoostersSweepFromTheCellBothWays) {
    EXPECT_FALSE(logic.InGameBoosterLineHorEat(4, 1)) << "a hole";
    EXPECT_FALSE(logic.InGameBoosterLineVerEat(9, 0)) << "off the board";
    // The start cell has no piece and takes no hit itself. The hole at column 4 is skipped without
    // ending the sweep: columns 5 to 8 are still hit.
    EXPECT_TRUE(logic.InGameBoosterLineHorEat(2, 1)) << "an empty cell still starts the sweep";
    EXPECT_EQ(Hits(), Rows({/*    0 1 2 3 4 5 6 7 8 */
                            /*0*/ ". . . . . . . . .",
                            /*1*/ "L L . L # L L L L",
                            /*2*/ ". . . . . . . . ."}));
    // Drops the hits of the horizontal sweep, which would otherwise show up in the next picture.
    logic.gameArea->Init();
    testing::Paint(*logic.gameArea, {/*    0 1 2 3 4 5 6 7 8 */
                                     /*0*/ "R G B Y R G B Y R",
                                     /*1*/ "G B . R # Y P O G",
                                     /*2*/ "B G Y B R R O Y B"});
    EXPECT_TRUE(logic.InGameBoosterLineVerEat(7, 1));
    EXPECT_EQ(Hits(), Rows({/*    0 1 2 3 4 5 6 7 8 */
                            /*0*/ ". . . . . . . L .",
                            /*1*/ ". . . . # . . I .",
                            /*2*/ ". . . . . . . L ."}));
}

}  // namespace
}  // namespace tovanest
