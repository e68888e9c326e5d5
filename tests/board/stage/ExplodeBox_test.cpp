// Explode boxes: candles put out by colour, by powerful and colourless hits, and the explosion
// over the whole board when the last one goes out, on a running logic's board.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/hits/GridCommandContainer.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"
#include "tests/support/BoardPicture.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using testing::Cells;
using testing::Layer;
using testing::Picture;
using testing::Rows;

// Reads a box's candles and the two hit queues of its cells, and builds a plain board with one box
// on it. A box covers 2x2 cells from its anchor, and a hit on any of the cells used here reaches
// the same box.
class ExplodeBoxTest : public testing::ObstacleHitTest {
protected:
    // at(0) throws once the box has been removed, so tests that expect it gone ask the list, not
    // Box().
    stage::ExplodeBox& Box() { return area->ExplodeBoxs.explodeBoxs.at(0); }
    int Queued(Position cell) const { return GameArea::m_gridCommand[cell.x][cell.y].GetGridCommandCount(); }
    int PieceHitsQueued(Position cell) const { return GameArea::m_gridCommand[cell.x][cell.y].GetBlockCommandCount(); }
    // The candles by slot: colour number, '.' once out.
    std::string Candles() {
        // Slot n is character n of the string, counted from 1: "11223.44" means that slot 6 is
        // out.
        std::string out;
        for (C candle : Box().color) out += candle == C::None ? '.' : static_cast<char>('0' + static_cast<int>(candle));
        return out;
    }
    void PlaceBox(Position anchor) {
        StageData level;
        stage::ExplodeBox box;
        box.point = anchor;
        level.ExplodeBoxs.explodeBoxs.push_back(box);
        Board(kPlain, level);
    }

    // No row or column has three equal pieces in line, so the board starts without a match and
    // what changes comes from the hits.
    const std::vector<std::string_view> kPlain{
        "R G B Y R G",  //
        "G B Y R G B",  //
        "B Y R G B Y",  //
        "Y R B Y Y R",  //
        "R G B Y R G",  //
        "G B Y R G B",
    };
};

TEST_F(ExplodeBoxTest, AColourPutsOutItsHigherCandleFirstAndAThirdHitOfItIsDropped) {
    PlaceBox({2, 2});
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . .", ". . . .", ". . O1 O1", ". . O1 O1"}));
    EXPECT_EQ(Candles(), "11223344");

    Hit({2, 2}, {1, 2}, HitType::Match, C::Color3);
    Settle();
    EXPECT_EQ(Candles(), "11223.44") << "slot 6 first";
    Hit({3, 3}, {4, 3}, HitType::Match, C::Color3);
    Settle();
    EXPECT_EQ(Candles(), "1122..44") << "then slot 5";
    // The clip number is the slot that went out, and the clip plays at the anchor (2,2) even for
    // the hit on (3,3).
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"clip 6 (2,2)", "sound_explorebox_hit", "clip 5 (2,2)",
                                                         "sound_explorebox_hit"}));

    Hit({2, 3}, {1, 3}, HitType::Match, C::Color3);
    // Checked before any frame runs: the hit is refused when it is made, not discarded later when
    // it would have started.
    EXPECT_EQ(Queued({2, 3}), 0) << "no colour-3 candle left: the hit is dropped";
    Settle();
    EXPECT_EQ(Candles(), "1122..44");
    EXPECT_EQ(area->ExplodeBoxs.explodeBoxs.size(), 1u);
    EXPECT_EQ(testing::Picture(*area, 4), Rows({"R G B Y R G # # #", "G B Y R G B # # #", "B Y R G B Y # # #", "Y R B Y Y R # # #"}))
        << "the pieces under the box are not hit";
}

// Starts from eight candles: the bomb leaves 7, the line bomb 6 and the direct hit 5. Which candle
// goes is left open, so only the number remaining is checked.
TEST_F(ExplodeBoxTest, PowerfulAndColourlessHitsPutOutARemainingCandleAndAColourItNeverHadIsDropped) {
    PlaceBox({2, 2});
    Hit({2, 2}, {0, 0}, HitType::Bomb);
    Settle();
    EXPECT_EQ(Box().GetCurrentHp(), 7);
    Hit({3, 2}, {0, 1}, HitType::LineBomb);
    Settle();
    EXPECT_EQ(Box().GetCurrentHp(), 6);
    // Calls the box directly instead of queueing a hit, so the candle is out on return and no
    // Settle is needed.
    Box().EatBlockStart(*area, services, HitType::None, C::None);
    EXPECT_EQ(Box().GetCurrentHp(), 5) << "a hit of no type and no colour draws a candle too";
    // The box holds colours 1 to 4 only, so a Color5 match finds no candle and is not queued.
    Hit({3, 3}, {4, 3}, HitType::Match, C::Color5);
    EXPECT_EQ(Queued({3, 3}), 0) << "a colour the box never had";
    Settle();
    EXPECT_EQ(Box().GetCurrentHp(), 5);

    // A clearing hit goes on hitting its cell until nothing is left there: every candle goes out.
    area->CreateEatCommand({3, 2}, {0, 2}, E::None)->ClearGrid(true)->Start();
    // One command puts out all five remaining candles, and the box leaves the board with the last.
    Settle();
    EXPECT_TRUE(area->ExplodeBoxs.explodeBoxs.empty());
}

TEST_F(ExplodeBoxTest, TheLastCandleCreditsTheBoxAndItsExplosionClearsTheBoardFromTheAnchorOutward) {
    PlaceBox({2, 2});
    Goal(0, E::ExplodeBox, 1);
    // Leaves just slot 8 burning, so a single Color4 match is the last hit.
    Box().color = {C::None, C::None, C::None, C::None, C::None, C::None, C::None, C::Color4};

    Hit({2, 2}, {1, 2}, HitType::Match, C::Color4);
    // Stops at the first frame without the box, while the explosion is still spreading; Settle
    // would run past the moment checked below. The limit of 200 frames ends the loop if the box
    // never leaves.
    for (int i = 0; i < 200 && !area->ExplodeBoxs.explodeBoxs.empty(); ++i) Frame();
    ASSERT_TRUE(area->ExplodeBoxs.explodeBoxs.empty()) << "the box leaves when its last hit ends";
    EXPECT_EQ(Credited(), 1) << "counted once, at the start of the last hit";
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . .", ". . . .", ". . . .", ". . . ."}));
    // The box is already gone, but the hit on (5,5) is still waiting in its queue, so the
    // explosion does not depend on the box staying on the board.
    EXPECT_EQ(PieceHitsQueued({5, 5}), 1) << "the far corner is hit later";
    EXPECT_EQ(services.Take(),
              (std::vector<std::string>{"clip 8 (2,2)", "clip Ani_ExplodeBox_BombBefore (2,2)", "Effect_ExplodeBox1 (2,2) 2x2",
                                        "Effect_ExplodeBox_Bomb (2,2) 2x2", "sound_explorebox_break",
                                        "collect ExplodeBox (2,2) -1", "board ExplodeBoxShake"}));

    Settle();
    // All 36 cells are empty, including the four the box covered; the # columns lie outside the
    // 6-wide board.
    EXPECT_EQ(testing::Picture(*area, 6), Rows({
                                              ". . . . . . # # #",
                                              ". . . . . . # # #",
                                              ". . . . . . # # #",
                                              ". . . . . . # # #",
                                              ". . . . . . # # #",
                                              ". . . . . . # # #",
                                          }));
    // Still one after the explosion has run its course: the box is not credited again.
    EXPECT_EQ(Credited(), 1);
}

}  // namespace
}  // namespace tovanest
