// Where the cells of a board are drawn: the used rectangle of the level is centred on the board
// node, with or without a gap between cells.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/Position.h"
#include "tests/board/BoardPicture.h"

namespace tovanest {
namespace {

// The painted board belongs to the logic, but the geometry worked out from it is static. A test
// therefore paints, calls CalcRuntimeGameArea, and then reads positions through the static
// functions.
class GameLogicGeometryTest : public ::testing::Test {
protected:
    GameLogicGeometryTest() { MatchConfig::ResetInstance(); }
    ~GameLogicGeometryTest() override {
        // Puts the static geometry back to a full board with no offset, so that a test running
        // later in the same process does not inherit the last rectangle.
        MatchConfig::ResetInstance();
        BoardGeometry::ResetUsedRect();
        GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
        GameLogic::BlockAreaHeight = GameLogic::BlockCountY;
        GameLogic::gameAreaX = 0.0f;
        GameLogic::gameAreaY = 0.0f;
    }
    // The drawn centre of a cell: (GetXPos, -GetYPos).
    static std::pair<float, float> Drawn(float x, float y) { return {GameLogic::GetXPos(x), -GameLogic::GetYPos(y)}; }

    GameLogic logic;
};

// Nine columns by eleven rows, so the middle cell is (4, 5) and lies exactly on the board node.
const std::vector<std::string_view> kFullBoard = {/*    0 1 2 3 4 5 6 7 8 */
                                                  /*0*/ ". . . . . . . . .",
                                                  /*1*/ ". . . . . . . . .",
                                                  /*2*/ ". . . . . . . . .",
                                                  /*3*/ ". . . . . . . . .",
                                                  /*4*/ ". . . . . . . . .",
                                                  /*5*/ ". . . . . . . . .",
                                                  /*6*/ ". . . . . . . . .",
                                                  /*7*/ ". . . . . . . . .",
                                                  /*8*/ ". . . . . . . . .",
                                                  /*9*/ ". . . . . . . . .",
                                                  /*10*/ ". . . . . . . . ."};
// Columns 2..6 and rows 1..9, with holes inside that do not change the rectangle.
const std::vector<std::string_view> kInnerBoard = {/*    0 1 2 3 4 5 6 7 8 */
                                                   /*0*/ "# # # # # # # # #",
                                                   /*1*/ "# # . . . . . # #",
                                                   /*2*/ "# # . # # # . # #",
                                                   /*3*/ "# # . . . . . # #",
                                                   /*4*/ "# # . . . . . # #",
                                                   /*5*/ "# # . . . . . # #",
                                                   /*6*/ "# # . . . . . # #",
                                                   /*7*/ "# # . . . . . # #",
                                                   /*8*/ "# # . . # . . # #",
                                                   /*9*/ "# # . . . . . # #"};

TEST_F(GameLogicGeometryTest, TheUsedRectangleIsCentredOnTheBoardNode) {
    struct Case {
        const char* name;
        const std::vector<std::string_view>* board;
        float gap;
        Position cell;
        float x, y;
    };
    // Without a gap the cells are 110 apart, with a gap of 10 they are 120 apart. On the full
    // board the top left cell is 4 columns and 5 rows from the centre: 4 * 110 = 440 and 5 * 110 =
    // 550, or 480 and 600 with the gap. The inner rectangle also has its centre at (4, 5), so (2,
    // 1) lies at -2 * 110 = -220 and 4 * 110 = 440. Cells outside the rectangle continue the same
    // grid: column 1 is at -3 * 110 = -330.
    const Case cases[] = {
        {"full board, top left", &kFullBoard, 0.0f, {0, 0}, -440.0f, 550.0f},
        {"full board, bottom right", &kFullBoard, 0.0f, {8, 10}, 440.0f, -550.0f},
        {"full board, centre", &kFullBoard, 0.0f, {4, 5}, 0.0f, 0.0f},
        {"full board with a gap, top left", &kFullBoard, 10.0f, {0, 0}, -480.0f, 600.0f},
        {"full board with a gap, bottom right", &kFullBoard, 10.0f, {8, 10}, 480.0f, -600.0f},
        {"inner rectangle, centre", &kInnerBoard, 0.0f, {4, 5}, 0.0f, 0.0f},
        {"inner rectangle, top left", &kInnerBoard, 0.0f, {2, 1}, -220.0f, 440.0f},
        {"inner rectangle, column left of it", &kInnerBoard, 0.0f, {1, 5}, -330.0f, 0.0f},
        {"inner rectangle, column right of it", &kInnerBoard, 0.0f, {7, 5}, 330.0f, 0.0f},
        {"inner rectangle with a gap, centre", &kInnerBoard, 10.0f, {4, 5}, 0.0f, 0.0f},
        {"inner rectangle with a gap, bottom right", &kInnerBoard, 10.0f, {6, 9}, 240.0f, -480.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchConfig config;
        config.BLOCKOFFSET = c.gap;
        // The gap has to be in the shared config before the area is calculated and the positions
        // are read.
        MatchConfig::SetInstance(config);
        testing::Paint(*logic.gameArea, *c.board);
        // Must follow the painting: until it runs, the static rectangle is still that of the
        // previous case.
        logic.CalcRuntimeGameArea();
        const auto [x, y] = Drawn(static_cast<float>(c.cell.x), static_cast<float>(c.cell.y));
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        EXPECT_FLOAT_EQ(GameLogic::GetXPos(c.cell), x) << "the cell overload";
        // Drawn negated the y, because GetYPos grows down the rows while the drawn y grows
        // upwards; the sign is turned back here.
        EXPECT_FLOAT_EQ(GameLogic::GetYPos(c.cell), -y);
    }
}

TEST_F(GameLogicGeometryTest, APointBetweenCellsIsTheirMean) {
    testing::Paint(*logic.gameArea, kInnerBoard);
    logic.CalcRuntimeGameArea();
    // Fractional coordinates need the float overload, as a cell position holds whole numbers.
    EXPECT_FLOAT_EQ(GameLogic::GetXPos(3.5f), (GameLogic::GetXPos(3.0f) + GameLogic::GetXPos(4.0f)) / 2.0f);
    // A quarter of a row equals a quarter of BLOCKHEIGHT only while the default config has no gap.
    // With a gap of 10 the step would be 120 / 4 = 30 instead of 110 / 4 = 27.5.
    EXPECT_FLOAT_EQ(GameLogic::GetYPos(2.25f), GameLogic::GetYPos(2.0f) + GameLogic::BLOCKHEIGHT / 4.0f);
}

TEST(GameLogicLayerDepth, EveryLayerSortsTenAboveTheOneBelowAndOutsideTheTableIsZero) {
    // Eleven layers, from depth 1 for layer 0 to 101 for layer 10, so the tutorial depth of 1000
    // lies above the whole table.
    for (int layer = 0; layer <= 10; ++layer) EXPECT_EQ(GameLogic::GetLayerDepth(layer), 1 + 10 * layer) << layer;
    EXPECT_EQ(GameLogic::GetLayerDepth(-1), 0);
    EXPECT_EQ(GameLogic::GetLayerDepth(11), 0);
    EXPECT_EQ(GameLogic::FTUE_DEPTH, 1000);
}

}  // namespace
}  // namespace tovanest
