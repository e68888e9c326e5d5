/*
 * Checks which cells a line, a bomb, a rainbow or a pair of them hits, and after what delay. A
 * test paints a board from letters, sets the last used row when it needs less than the full
 * height, then fires a special through FireByTap or calls the GameArea routine directly. The hits
 * land in per-cell queues, and HitSteps turns their start delays back into a picture to compare
 * with the expected one. Hits stay queued until something clears them, so a test that compares
 * pictures of several shots empties the queues in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/ObstacleContainers.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/HitBoardTest.h"
#include "tests/board/HitPicture.h"

namespace tovanest {
namespace {

using testing::Paint;
using testing::Rows;

// Five full rows of plain pieces, no three alike in a line.
const std::vector<std::string_view> kFiveRows = {
    /*    0 1 2 3 4 5 6 7 8 */
    /*0*/ "R G B Y P R G B Y",
    /*1*/ "G B Y P R G B Y P",
    /*2*/ "B Y P R G B Y P R",
    /*3*/ "Y P R G B Y P R G",
    /*4*/ "P R G B Y P R G B",
};

// Adds to the hit fixture two ways of reading queued hits, one by cell and one as a picture of the
// board, and a way of firing a special as a tap would.
class GameAreaSpecialTest : public testing::HitBoardTest<ObstacleContainers> {
protected:
    void SetUp() override {
        HitBoardTest::SetUp();
        // Set after the base SetUp has run, so nothing done there can replace the value.
        area.ColorCount = 5;
    }

    // The queued hit of that type on the cell, or null.
    static const GridEatingCommand* HitOn(Position cell, HitType type) { return testing::HitOn(cell, type); }

    // Every cell's queued hit of that type as its start delay in steps of `interval` after `base`.
    std::string HitSteps(HitType type, float base, float interval, int rows) const {
        // A digit n stands for a delay of base + n * interval, and a dot for a cell without a hit
        // of this type. With base 1.5 and interval 0.1, a hit that starts after 1.9 s shows as 4.
        return testing::HitSteps(area, type, base, interval, rows);
    }

    // Taps the special on the cell: a hit of its own type on its own cell, stepped until the piece
    // has gone (and fired).
    void FireByTap(Position cell) {
        // Read before any frame runs: once the piece has gone the cell holds null and its element
        // can no longer be asked for.
        const GameElements element = area.m_blocks[cell.x][cell.y]->Element();
        // Source and target are the same cell, and the hit type is looked up from the element, so
        // one helper serves lines, bombs and rainbows alike.
        area.CreateEatCommand(cell, cell, GameElements::None)->SetHitBy(GameRule::GetHitType(element))->Start();
        // Stops at the first frame that finds the cell empty, which leaves the hits the special
        // has just posted in their queues. The cap of 100 frames turns a piece that never goes
        // into a failure instead of an endless loop.
        for (int i = 0; i < 100 && area.m_blocks[cell.x][cell.y] != nullptr; ++i) Frame();
        // A fatal assertion returns only from this helper, which is why it has to be void; the
        // calling test carries on with its own checks.
        ASSERT_EQ(area.m_blocks[cell.x][cell.y], nullptr) << "the special never went";
    }
};

// One shot of a line piece: where it stands, the letter that paints it, and the picture of delays
// it should leave behind.
struct LineCase {
    const char* name;
    Position cell;
    char piece;
    std::vector<std::string_view> steps;  // start delays in steps of the line interval
};

// Each line spreads both ways from the piece, one interval per cell, and the nearest cell already
// waits one interval. The piece's own cell stays a dot because the tap has used it up.
TEST_F(GameAreaSpecialTest, TappedLinePieceHitsOutwardStepByStepButNotItsOwnCell) {
    // The middle case shows both arms running independently, 3 cells to the left and 5 to the
    // right. The edge case has no left arm at all, and the column case ends at row 4, the last
    // used one.
    const std::vector<LineCase> cases = {
        {"row from the middle", {3, 2}, 'H',
         {/*    0 1 2 3 4 5 6 7 8 */
          /*0*/ ". . . . . . . . .",
          /*1*/ ". . . . . . . . .",
          /*2*/ "3 2 1 . 1 2 3 4 5",
          /*3*/ ". . . . . . . . .",
          /*4*/ ". . . . . . . . ."}},
        {"row from the left edge", {0, 2}, 'H',
         {/*    0 1 2 3 4 5 6 7 8 */
          /*0*/ ". . . . . . . . .",
          /*1*/ ". . . . . . . . .",
          /*2*/ ". 1 2 3 4 5 6 7 8",
          /*3*/ ". . . . . . . . .",
          /*4*/ ". . . . . . . . ."}},
        {"column", {3, 1}, 'V',
         {/*    0 1 2 3 4 5 6 7 8 */
          /*0*/ ". . . 1 . . . . .",
          /*1*/ ". . . . . . . . .",
          /*2*/ ". . . 1 . . . . .",
          /*3*/ ". . . 2 . . . . .",
          /*4*/ ". . . 3 . . . . ."}},
    };
    // The end row is inclusive: five painted rows are rows 0 to 4.
    BoardGeometry::BlockYEnd = 4;
    const float interval = MatchConfig::Instance().EatLineEffectInterval;
    // Pins the configured value, because the pictures count in steps and would pass with any
    // interval. At 0.035 s, the cell five steps away is hit after 0.175 s.
    ASSERT_FLOAT_EQ(interval, 0.035f);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row(kFiveRows[static_cast<std::size_t>(c.cell.y)]);
        // A cell takes two characters, its letter and a space, so column 3 is at index 6.
        row[static_cast<std::size_t>(2 * c.cell.x)] = c.piece;
        std::vector<std::string_view> rows = kFiveRows;
        // The list holds views, so this entry points into the local string above, which has to
        // stay alive and unchanged until Paint has read it.
        rows[static_cast<std::size_t>(c.cell.y)] = row;
        Paint(area, rows);
        FireByTap(c.cell);
        // The base is 0, so the digits are plain distances from the piece along its line.
        EXPECT_EQ(HitSteps(HitType::LineBomb, 0.0f, interval, 5), Rows(c.steps));
        // Hits of this case would otherwise still be queued when the next case's picture is taken.
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < 5; ++y) Queue({x, y}).Clear();
    }
}

// The obstacle delay is a running maximum over the lines fired. Three calls in a row show it
// rising from zero, rising again and then holding; the queues are left alone on purpose, so the
// command count adds up.
TEST_F(GameAreaSpecialTest, LineRaisesTheObstacleDelayToItsLastHitEvenWhenDiagonal) {
    Paint(area, kFiveRows);
    BoardGeometry::BlockYEnd = 4;
    area.m_bowTieDelayTime = 0.0f;
    // A diagonal direction posts no hit, yet the delay still rises to the start time passed in,
    // 0.5.
    area.EatDirLine({2, 2}, {2, 2}, 0.5f, 0.1f, TDirection::EDir_RightDown);
    EXPECT_FLOAT_EQ(area.m_bowTieDelayTime, 0.5f);
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 0);

    // From column 2 the line covers columns 3 to 8, so the last hit comes at 0.5 + 6 * 0.1 = 1.1
    // s.
    area.EatDirLine({2, 2}, {2, 2}, 0.5f, 0.1f, TDirection::EDir_Right);  // 6 cells to the edge
    EXPECT_FLOAT_EQ(area.m_bowTieDelayTime, 1.1f);
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 6);

    // Only two cells lie this way and the line starts at 0, so its last hit comes at 0.2 s, well
    // below the 1.1 already held.
    area.EatDirLine({2, 2}, {2, 2}, 0.0f, 0.1f, TDirection::EDir_Up);  // never lowers it
    EXPECT_FLOAT_EQ(area.m_bowTieDelayTime, 1.1f);
}

// The full board height is used here, so the square around (4, 5) with radius 4 fits: columns 0 to
// 8 and rows 1 to 9. Rows 0 and 10 are painted to show that the hits stop there.
TEST_F(GameAreaSpecialTest, TwoBombsClearANineByNineSquareRingByRingAfterTheirDelay) {
    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ "R G B Y P R G B Y",
                 /*1*/ "G B Y P R G B Y P",
                 /*2*/ "B Y P R G B Y P R",
                 /*3*/ "Y P R G B Y P R G",
                 /*4*/ "P R G B Y P R G B",
                 /*5*/ "R G B Y X R G B Y",
                 /*6*/ "G B Y P R G B Y P",
                 /*7*/ "B Y P R G B Y P R",
                 /*8*/ "Y P R G B Y P R G",
                 /*9*/ "P R G B Y P R G B",
                 /*10*/ "R G B Y P R G B Y"});
    // The return value is the start of the outermost ring: 1.5 + 4 * 0.1 = 1.9 s.
    const float latest = area.BombSquare("Effect_DoubleBomb", {4, 5}, {4, 5}, 4, 8, 1.5f, 0.0f, true, true);
    EXPECT_FLOAT_EQ(latest, 1.9f);
    // The ring number is the larger of the column and row distances, so a diagonal neighbour such
    // as (3, 4) belongs to ring 1. The centre is hit too, at ring 0.
    EXPECT_EQ(HitSteps(HitType::Bomb, 1.5f, 0.1f, 11), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                             /*0*/ ". . . . . . . . .",
                                                             /*1*/ "4 4 4 4 4 4 4 4 4",
                                                             /*2*/ "4 3 3 3 3 3 3 3 4",
                                                             /*3*/ "4 3 2 2 2 2 2 3 4",
                                                             /*4*/ "4 3 2 1 1 1 2 3 4",
                                                             /*5*/ "4 3 2 1 0 1 2 3 4",
                                                             /*6*/ "4 3 2 1 1 1 2 3 4",
                                                             /*7*/ "4 3 2 2 2 2 2 3 4",
                                                             /*8*/ "4 3 3 3 3 3 3 3 4",
                                                             /*9*/ "4 4 4 4 4 4 4 4 4",
                                                             /*10*/ ". . . . . . . . ."}));
    // A cell of the last ring stands for the rest: however far out it lies, its hit names the
    // centre both as the place of the action and as its origin.
    const GridEatingCommand* corner = HitOn({0, 1}, HitType::Bomb);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetActionPos(), Position(4, 5));
    EXPECT_EQ(corner->GetFromPos(), Position(4, 5));
}

// Both shots start in the corner (0, 0), where only the quarter of the shape that lies on the
// board can be hit. They differ in how diagonal cells are reached.
TEST_F(GameAreaSpecialTest, BombShapesAreClippedToTheUsedRectangle) {
    Paint(area, kFiveRows);
    BoardGeometry::BlockYEnd = 4;
    // A bomb destroyed on a corner: its 5 x 5 square after 0.1 s, without its own cell.
    area.BombSquare("EatEffect_Bomb", {0, 0}, {0, 0}, 2, 2, 0.1f, 0.0f, false, false);
    // Here the delay grows with the sum of the column and row distances, and cells whose sum is
    // above 2 take no hit. Cell (1, 1) has sum 2 and is hit after 0.1 + 2 * 0.1 = 0.3 s.
    EXPECT_EQ(HitSteps(HitType::Bomb, 0.1f, 0.1f, 5), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                            /*0*/ ". 1 2 . . . . . .",
                                                            /*1*/ "1 2 . . . . . . .",
                                                            /*2*/ "2 . . . . . . . .",
                                                            /*3*/ ". . . . . . . . .",
                                                            /*4*/ ". . . . . . . . ."}));
    // The second shot reaches cells the first one has already queued hits on, so these go first.
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < 5; ++y) Queue({x, y}).Clear();

    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ "X G B Y P R G B Y",
                 /*1*/ "G B Y P R G B Y P",
                 /*2*/ "B Y P R G B Y P R",
                 /*3*/ "Y P R G B Y P R G",
                 /*4*/ "P R G B Y P R G B"});
    FireByTap({0, 0});
    // A tapped bomb fills its square by rings: (1, 1) is in ring 1 and is hit after 0.2 s, and (2,
    // 2), untouched by the first shot, is in ring 2.
    EXPECT_EQ(HitSteps(HitType::Bomb, 0.1f, 0.1f, 5), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                            /*0*/ ". 1 2 . . . . . .",
                                                            /*1*/ "1 1 2 . . . . . .",
                                                            /*2*/ "2 2 2 . . . . . .",
                                                            /*3*/ ". . . . . . . . .",
                                                            /*4*/ ". . . . . . . . ."}));
}

TEST_F(GameAreaSpecialTest, LinesCombinedHitRowColumnAndTheirCrossing) {
    Paint(area, kFiveRows);
    BoardGeometry::BlockYEnd = 4;
    area.LineCross1({2, 2}, 0.0f);
    // The crossing itself is hit at step 0, unlike the cell of a single tapped line. The longest
    // arm runs from column 2 to column 8, so its last cell waits six intervals.
    EXPECT_EQ(HitSteps(HitType::LineBomb, 0.0f, MatchConfig::Instance().EatLineEffectInterval, 5),
              Rows({/*    0 1 2 3 4 5 6 7 8 */
                    /*0*/ ". . 2 . . . . . .",
                    /*1*/ ". . 1 . . . . . .",
                    /*2*/ "2 1 0 1 2 3 4 5 6",
                    /*3*/ ". . 1 . . . . . .",
                    /*4*/ ". . 2 . . . . . ."}));
}

// The lines run through rows 1 to 3 and columns 3 to 5, so their crossings form a 3 x 3 block
// around (4, 2). The pictures are mostly about who gets there first inside that block.
TEST_F(GameAreaSpecialTest, BombAndLineHitThreeRowsAndThreeColumns) {
    Paint(area, kFiveRows);
    BoardGeometry::BlockYEnd = 4;
    area.EatALLDirLine({4, 2}, 0.0f);
    // A piece takes one hit per action, so where a row and a column meet the hit posted first
    // stands: rows and columns go in the order row -1, column -1, row 0, column 0, row 1, column 1.
    const float interval = MatchConfig::Instance().Line_Bomb_EffectInterval;
    // Cell (4, 3) shows how the order decides: column 0 reaches it at step 1 before row 1 is
    // posted, so row 1's own start there, which would be step 0, is turned away.
    EXPECT_EQ(HitSteps(HitType::LineBomb, 0.0f, interval, 5), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                                    /*0*/ ". . . 2 2 2 . . .",
                                                                    /*1*/ "4 3 2 1 . 1 2 3 4",
                                                                    /*2*/ "4 3 2 . . 1 2 3 4",
                                                                    /*3*/ "4 3 2 1 1 1 2 3 4",
                                                                    /*4*/ ". . . 2 2 2 . . ."}));
    // The row cells and the side column cells take hits with no hit type where none came first.
    EXPECT_EQ(HitSteps(HitType::None, 0.0f, interval, 5), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                                /*0*/ ". . . . . . . . .",
                                                                /*1*/ ". . . . 0 . . . .",
                                                                /*2*/ ". . . 0 0 . . . .",
                                                                /*3*/ ". . . . . . . . .",
                                                                /*4*/ ". . . . . . . . ."}));
}

// Covers the ordinary count, ties, the sixth colour when only five are in play, and boards with
// nothing to count, where the answer is None.
TEST_F(GameAreaSpecialTest, MaxColorCountsMatchablePiecesLowerColourOnATie) {
    struct Case {
        const char* name;
        int colorCount;
        std::vector<std::string_view> rows;
        TBlockColor expected;
    };
    // In the tie case G and B have two pieces each and G, Color2, wins over B, Color3. The sixth
    // colour needs a strict lead: three O against two R wins, two against two loses to Color1.
    const std::vector<Case> cases = {
        {"most pieces", 5, {"R G G B B B . . ."}, TBlockColor::Color3},
        {"tie goes to the lower colour", 5, {"B B G G R . . . ."}, TBlockColor::Color2},
        {"sixth colour counted apart", 5, {"O O O R R . . . ."}, TBlockColor::Color6},
        {"sixth colour not ahead on a tie", 5, {"O O R R . . . . ."}, TBlockColor::Color1},
        {"no piece", 5, {". . . . . . . . ."}, TBlockColor::None},
        {"specials have no colour", 6, {"X H * . . . . . ."}, TBlockColor::None},
    };
    // Each case is a single painted row, so row 0 is also the last used one.
    BoardGeometry::BlockYEnd = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(area, c.rows);
        area.ColorCount = c.colorCount;
        EXPECT_EQ(area.GetMaxColor(), c.expected);
    }
}

TEST_F(GameAreaSpecialTest, RainbowHitsEveryPieceOfTheMostFrequentColour) {
    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ "R G B Y P R G B Y",
                 /*1*/ "G B Y P R G B Y P",
                 /*2*/ "B Y G G * B Y P R",
                 /*3*/ "Y P R G B Y P R G",
                 /*4*/ "P R G B Y P R G B"});
    BoardGeometry::BlockYEnd = 4;
    // B and Y have 9 pieces each, so G leads by a single piece. Changing one letter of the picture
    // can change the colour the rainbow picks.
    ASSERT_EQ(area.GetMaxColor(), TBlockColor::Color2);  // G: 10 pieces
    FireByTap({4, 2});
    // A plain rainbow's targets all wait RainbowEatDelayTime.
    const float wait = MatchConfig::Instance().RainbowEatDelayTime;
    // All targets share one delay, so every digit is 0 and the interval of 1.0 is merely a scale
    // for the picture.
    EXPECT_EQ(HitSteps(HitType::Rainbow, wait, 1.0f, 5), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                               /*0*/ ". 0 . . . . 0 . .",
                                                               /*1*/ "0 . . . . 0 . . .",
                                                               /*2*/ ". . 0 0 . . . . .",
                                                               /*3*/ ". . . 0 . . . . 0",
                                                               /*4*/ ". . 0 . . . . 0 ."}));
    const GridEatingCommand* hit = HitOn({0, 1}, HitType::Rainbow);
    ASSERT_NE(hit, nullptr);
    // For a plain rainbow the action is placed on the target's own cell, and only the origin
    // points back to the rainbow.
    EXPECT_EQ(hit->GetActionPos(), Position(0, 1));
    EXPECT_EQ(hit->GetFromPos(), Position(4, 2));
}

// Color3 is painted as B, which stands on four cells. Scanned column by column they are (0, 1),
// (2, 0), (7, 0) and (8, 1).
TEST_F(GameAreaSpecialTest, RainbowWithALineTurnsItsTargetsIntoLinesVerticalFirst) {
    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ "R G B Y P R G B Y",
                 /*1*/ "B . . . . . . . B"});
    BoardGeometry::BlockYEnd = 1;
    area.RainbowEat(TBlockColor::Color3, {4, 1}, GameElements::LineHorizontal, 0.0f);
    // The pieces have changed by the time the call returns, without a frame being run. They
    // alternate V, H, V, H in scan order, whichever line direction was passed in.
    EXPECT_EQ(testing::Picture(area, 2), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                               /*0*/ "R G H Y P R G V Y",
                                               /*1*/ "V . . . . . . . H"}));
    // Each turns and fires a step after the one before, in scan order.
    const MatchConfig& config = MatchConfig::Instance();
    // The delays follow the same scan: (0, 1) waits only the rainbow delay, and (8, 1), the fourth
    // target, waits three line intervals more.
    EXPECT_EQ(HitSteps(HitType::Rainbow, config.RainbowEatDelayTime, config.RainbowToLineBombInterval, 2),
              Rows({/*    0 1 2 3 4 5 6 7 8 */
                    /*0*/ ". . 1 . . . . 2 .",
                    /*1*/ "0 . . . . . . . 3"}));
}

// The two rainbows stand side by side on (3, 1) and (4, 1), so the midpoint falls between two
// cells and no cell is at distance 0.
TEST_F(GameAreaSpecialTest, DoubleRainbowReachesTheCellsNearestTheMidpointFirst) {
    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ "R G B Y P R G B Y",
                 /*1*/ "G B Y * * G # Y P",
                 /*2*/ "B Y P R G B Y P R"});
    BoardGeometry::BlockYEnd = 2;
    area.DoubleRainbowEat({4, 1}, {3, 1}, false);
    // Start delays in half cells of distance from (3.5, 1); the hole takes none.
    const MatchConfig& config = MatchConfig::Instance();
    // Distance is measured in a straight line. Cell (2, 0) is 1.5 columns and 1 row away, about
    // 1.80 cells or 3.6 half cells, which the picture shows as 4. Both rainbow cells are hit too,
    // half a cell from the midpoint.
    EXPECT_EQ(HitSteps(HitType::DoubleRainbow, config.DoubleRainbowEatDelay, config.DoubleRainbowEatInterval / 2, 3),
              Rows({/*    0 1 2 3 4 5 6 7 8 */
                    /*0*/ "7 5 4 2 2 4 5 7 9",
                    /*1*/ "7 5 3 1 1 3 # 7 9",
                    /*2*/ "7 5 4 2 2 4 5 7 9"}));
    const GridEatingCommand* hit = HitOn({8, 2}, HitType::DoubleRainbow);
    ASSERT_NE(hit, nullptr);
    // The action is placed on the first of the two cells passed in, even for a target far from
    // both.
    EXPECT_EQ(hit->GetActionPos(), Position(4, 1));
}

}  // namespace
}  // namespace tovanest

namespace tovanest {
namespace {

TEST_F(GameAreaSpecialTest, RainbowWithABombCreditsItsTargetsToTheRainbowAndWithoutAColourDoesNothing) {
    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ "R G B Y P R G B Y",
                 /*1*/ "B . . . . . . . B"});
    BoardGeometry::BlockYEnd = 1;
    area.RainbowEat(TBlockColor::Color3, {4, 1}, GameElements::Bomb, 0.0f);
    // All four B pieces become bombs within the call itself, and the other colours keep their
    // places.
    EXPECT_EQ(testing::Picture(area, 2), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                               /*0*/ "R G X Y P R G X Y",
                                               /*1*/ "X . . . . . . . X"}));
    // All at once, and each bomb's explosion is the rainbow's.
    EXPECT_EQ(HitSteps(HitType::Rainbow, MatchConfig::Instance().RainbowEatDelayTime, 1.0f, 2),
              Rows({/*    0 1 2 3 4 5 6 7 8 */
                    /*0*/ ". . 0 . . . . 0 .",
                    /*1*/ "0 . . . . . . . 0"}));
    const GridEatingCommand* hit = HitOn({8, 1}, HitType::Rainbow);
    ASSERT_NE(hit, nullptr);
    // Differs from the plain rainbow, whose hits carry the target's own cell: here the target (8,
    // 1) names the rainbow's cell.
    EXPECT_EQ(hit->GetActionPos(), Position(4, 1));
    // The count at the end of the test is taken over the whole board, so the four hits above have
    // to go first.
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < 2; ++y) Queue({x, y}).Clear();

    // Only specials on the board: a rainbow destroyed there finds no colour and posts nothing.
    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ "X H . * . V . . F",
                 /*1*/ ". . . . . . . . ."});
    // Confirms the precondition: specials are not counted, so the rainbow about to be fired has no
    // colour to choose.
    ASSERT_EQ(area.GetMaxColor(), TBlockColor::None);
    FireByTap({3, 0});
    // The tap's own hit is finished as well once the rainbow has gone, so nothing at all remains
    // queued.
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 0);
}

}  // namespace
}  // namespace tovanest
