// Band tapes, hard pipes and vines on a running board: hits made by the board and by real swaps,
// started and ended by the board tick, and the vines' growth when a spent move settles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Cells;
using testing::Layer;
using testing::Layers;
using testing::Picture;

// Seven empty rows (no piece falls, nothing refills).
const std::vector<std::string_view> kEmpty(7, ". . . . . . . . .");

// The rows with the letter of the kind in place of each 'S'.
std::vector<std::string> WithLetter(E element, std::vector<std::string> rows) {
    const char letter = testing::FindCode(element)->letter;
    for (auto& row : rows) std::replace(row.begin(), row.end(), 'S', letter);
    return rows;
}
std::vector<std::string_view> Views(const std::vector<std::string>& rows) { return {rows.begin(), rows.end()}; }

// Seven empty rows but for row 5, in the cell layer.
std::vector<std::string> Row5(E element, const std::string& row) {
    std::vector<std::string> rows(7, ". . . . . . . . .");
    rows[5] = row;
    return WithLetter(element, rows);
}

struct StripKind {
    const char* name;
    E element;
    std::vector<std::string> hitCalls;  // what each hit's start plays besides the clip
    const char* removeCall;  // the removal effect
    const char* removeSound;
};

const StripKind kStrips[] = {
    {"band tape", E::BandTape, {"sound_bandtape_hit"}, "Effect_BandTape1 (2,5)", "sound_bandtape_break"},
    {"hard pipe", E::HardPipe, {"Effect_PencilShavings (2,5)", "sound_hradpipe1"}, "Effect_PencilSharpener (2,5)", "sound_hradpipe2"},
};

StageData StripLevel(E element, Position point, TDirection dir, int length) {
    StageData level;
    if (element == E::BandTape) level.BandTapes.bandTypes.push_back({point, dir, length});
    if (element == E::HardPipe) level.HardPipes.hardPipes.push_back({point, dir, length});
    return level;
}

class StripObstaclesTest : public testing::ObstacleHitTest {
protected:
    int Strips(E element) const {
        return static_cast<int>(element == E::BandTape ? area->BandTapes.bandTypes.size() : area->HardPipes.hardPipes.size());
    }
    std::vector<float> QueuedStarts(Position cell) const {
        std::vector<float> starts;
        for (const GridEatingCommand* c : GameArea::m_gridCommand[cell.x][cell.y].m_gridCmds)
            if (c != nullptr) starts.push_back(c->m_startDelay);
        return starts;
    }
};

TEST_F(StripObstaclesTest, EachHitStripsTheFarEndAndTheLastRemovesAndCreditsTheStrip) {
    for (const StripKind& kind : kStrips) {
        SCOPED_TRACE(kind.name);
        const auto strip = Row5(kind.element, ". . S> S= S= S= . . .");
        Board(Layers{.cell = Views(strip)});
        Goal(0, kind.element, 1);
        services.Take();
        EXPECT_EQ(Picture(*area, Layer::Cell, 7), Cells(Views(strip)));

        // Three actions hit the strip on three of its cells in one frame: all three queue at the
        // anchor, each starting the kind's eat duration after the one before.
        Hit({3, 5}, {3, 0}, HitType::LineBomb);
        Hit({5, 5}, {5, 0}, HitType::LineBomb);
        Hit({2, 5}, {2, 0}, HitType::LineBomb);
        const std::vector<float> starts = QueuedStarts({2, 5});
        ASSERT_EQ(starts.size(), 3u);
        EXPECT_FLOAT_EQ(starts[0], 0.0f);
        EXPECT_NEAR(starts[1], 0.475f, 1e-4);
        EXPECT_NEAR(starts[2], 0.95f, 1e-4);
        EXPECT_EQ(area->GetGridElementHp(4, 5, kind.element, true), 3) << "every cell answers the strip's hits left";

        // The third hit strips (3, 5); the anchor goes when that hit ends.
        const std::vector<std::string> rows5 = {". . S> S= S= . . . .", ". . S> S= . . . . .", ". . S> . . . . . ."};
        const float at[] = {0.05f, 0.5f, 0.98f};
        float now = 0.0f;
        for (int hit = 0; hit < 3; ++hit) {
            while (now < at[hit]) {
                Frame();
                now += kFrame;
            }
            EXPECT_EQ(Picture(*area, Layer::Cell, 7), Cells(Views(Row5(kind.element, rows5[static_cast<std::size_t>(hit)]))))
                << "after hit " << hit + 1;
        }
        Settle();
        EXPECT_EQ(Picture(*area, Layer::Cell, 7), Cells(kEmpty));
        EXPECT_EQ(Strips(kind.element), 0);
        EXPECT_EQ(Credited(), 1);
        std::vector<std::string> expected;
        for (const char* clip : {"clip 3 (2,5)", "clip 2 (2,5)", "clip 1 (2,5)"}) {
            expected.push_back(clip);
            expected.insert(expected.end(), kind.hitCalls.begin(), kind.hitCalls.end());
        }
        expected.push_back("collect " + ToString(kind.element) + " (2,5) -1");
        expected.push_back(kind.removeCall);
        expected.push_back(kind.removeSound);
        EXPECT_EQ(services.Take(), expected);
    }
}

// The hit that will take a pipe's last cell beyond its anchor follows the one before it sooner.
TEST_F(StripObstaclesTest, WithOneCellLeftAPipesNextHitIsSpacedAQuarterSecondATapesStillLonger) {
    const std::pair<E, float> cases[] = {{E::HardPipe, 0.25f}, {E::BandTape, 0.475f}};
    for (const auto& [element, spacing] : cases) {
        SCOPED_TRACE(ToString(element));
        const auto strip = WithLetter(element, {/*    0 1 2  3 4 5 6 7 8 */
                                                /*0*/ ". . .  . . . . . .",
                                                /*1*/ ". . .  . . . . . .",
                                                /*2*/ ". . Sv . . . . . .",
                                                /*3*/ ". . S= . . . . . .",
                                                /*4*/ ". . .  . . . . . .",
                                                /*5*/ ". . .  . . . . . .",
                                                /*6*/ ". . .  . . . . . ."});
        Board(Layers{.cell = Views(strip)});
        Hit({2, 3}, {0, 0}, HitType::LineBomb);
        Hit({2, 3}, {1, 0}, HitType::LineBomb, TBlockColor::None, element);
        const std::vector<float> starts = QueuedStarts({2, 2});
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_NEAR(starts[1] - starts[0], spacing, 1e-4);
        Settle();
    }
}

TEST_F(StripObstaclesTest, ABombOverTheWholeStripTakesOneCell) {
    Board(Layers{.cell = {/*    0 1 2  3  4  5  6 7 8 */
                          /*0*/ ". . .  .  .  .  . . .",
                          /*1*/ ". . .  .  .  .  . . .",
                          /*2*/ ". . .  .  .  .  . . .",
                          /*3*/ ". . .  .  .  .  . . .",
                          /*4*/ ". . .  .  .  .  . . .",
                          /*5*/ ". . T> T= T= T= . . .",
                          /*6*/ ". . .  .  .  .  . . ."}});
    for (int x = 2; x <= 5; ++x) Hit({x, 5}, {3, 4}, HitType::Bomb);
    EXPECT_EQ(QueuedStarts({2, 5}).size(), 1u);
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 7), Cells(Views(Row5(E::BandTape, ". . S> S= S= . . . ."))));
    EXPECT_EQ(area->BandTapes.bandTypes.at(0).coverLength, 2);
}

TEST_F(StripObstaclesTest, AStripWithItsGoalCompleteStillLeavesButCountsNothing) {
    Board(Layers{.cell = {/*    0 1  2 3 4 5 6 7 8 */
                          /*0*/ ". .  . . . . . . .",
                          /*1*/ ". Iv . . . . . . .",
                          /*2*/ ". I= . . . . . . .",
                          /*3*/ ". .  . . . . . . .",
                          /*4*/ ". .  . . . . . . .",
                          /*5*/ ". .  . . . . . . .",
                          /*6*/ ". .  . . . . . . ."}});
    area->CollectTargets[0] = testing::Goal(E::HardPipe, TBlockColor::None, 1, 1);
    Hit({1, 2}, {0, 0}, HitType::Bomb);
    Settle();
    EXPECT_EQ(Strips(E::HardPipe), 0);
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({". . .", ". . .", ". . ."}));
    EXPECT_EQ(Credited(), 1);
}

// A plain match beside a strip: the tape takes one hit from it, the pipe none.
class StripBesideMatchTest : public StripObstaclesTest, public ::testing::WithParamInterface<StripKind> {};

TEST_P(StripBesideMatchTest, APlainMatchBesideHitsTheTapeButNotThePipe) {
    const StripKind& kind = GetParam();
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "G B Y P R G B Y P",
           /*2*/ "B Y P G B Y P R G",
           /*3*/ "B G Y B R Y G B Y",
           /*4*/ "G B R R Y P B G B",
           /*5*/ "Y P G Y B G Y P R"},
          StripLevel(kind.element, {1, 5}, TDirection::EDir_Right, 3), true);
    Swap({4, 3}, {4, 4});  // R down: R R R on row 4, above the strip's (2..4, 5)
    RunToSettle();
    const bool tape = kind.element == E::BandTape;
    EXPECT_EQ(Picture(*area, Layer::Cell, 6).rows[5],
              testing::Tokens(WithLetter(kind.element, {tape ? ". S> S= S= . . . . ." : ". S> S= S= S= . . . ."})[0]));
    EXPECT_EQ(Strips(kind.element), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StripBesideMatchTest, ::testing::ValuesIn(kStrips),
                         [](const auto& info) { return std::string(info.param.element == E::BandTape ? "BandTape" : "HardPipe"); });

// A vine at (4, 4) growing down, beside a board whose top-row swap is the move.
class GrowGrassTest : public testing::ObstacleHitTest {
protected:
    void SetUp() override {
        ObstacleHitTest::SetUp();
        Board(Layers{.cell = {/*    0 1 2 3 4  5 6 7 8 */
                              /*0*/ ". . . . .  . . . .",
                              /*1*/ ". . . . .  . . . .",
                              /*2*/ ". . . . .  . . . .",
                              /*3*/ ". . . . .  . . . .",
                              /*4*/ ". . . . Rv . . . .",
                              /*5*/ ". . . . R= . . . ."},
                     .piece = kRows},
              {}, true);
    }
    const stage::GrowGrass& Vine() const { return area->GrowGrasses.growGrasses.at(0); }
    // A spent move settles (the settle hook after a swap).
    void SpentMoveSettles() {
        area->m_stepChange = true;
        area->OnDropEnd();
    }

    static inline const std::vector<std::string_view> kRows = {
        /*    0 1 2 3 4 5 6 7 8 */
        /*0*/ "R R G Y P R G B Y",
        /*1*/ "G B R P R G B Y P",
        /*2*/ "B Y P G B Y P R G",
        /*3*/ "Y P G B Y P R G B",
        /*4*/ "P G B Y G R G B Y",
        /*5*/ "G B Y P R G B Y P",
        /*6*/ "B Y P G B Y P R G",
        /*7*/ "Y P G B Y P R G B",
    };
};

TEST_F(GrowGrassTest, ItGrowsAfterAMoveIsCutBackByAHitAndSkipsOneGrowth) {
    EXPECT_EQ(Picture(*area, Layer::Cell, 8, 6),
              Cells({". . . . .  .", ". . . . .  .", ". . . . .  .", ". . . . .  .", ". . . . Rv .", ". . . . R= .",
                     ". . . . .  .", ". . . . .  ."}));
    Swap({2, 0}, {2, 1});  // R up: R R R on row 0
    RunToSettle();
    EXPECT_EQ(Vine().coverLength, 2) << "it reaches (4, 6), a free plain piece's cell";
    EXPECT_TRUE(area->GrowGrasses.InRange(4, 6));

    // A hit on (4, 5) cuts it back to its anchor: one cut effect on each cell beyond it.
    services.Take();
    Hit({4, 5}, {0, 9}, HitType::LineBomb);
    Settle();
    EXPECT_EQ(services.Take("Effect_Vine"), (std::vector<std::string>{"Effect_VineUnder (4,5)", "Effect_VineUnder (4,6)"}));
    EXPECT_EQ(Vine().coverLength, 0);

    SpentMoveSettles();
    EXPECT_EQ(Vine().coverLength, 0) << "the growth after the cut is skipped";
    SpentMoveSettles();
    EXPECT_EQ(Vine().coverLength, 1) << "then it grows into (4, 5) again";
    // The grass slots never change: (4, 6), which it grew into, has none.
    EXPECT_FALSE(area->HasGridElement(4, 6, E::GrowGrass));
    EXPECT_EQ(Credited(0), 0);
}

TEST_F(GrowGrassTest, HitsOutsideItsReachChangeNothing) {
    SpentMoveSettles();
    ASSERT_EQ(Vine().coverLength, 2);
    Hit({4, 6}, {0, 9}, HitType::LineBomb);  // grown into, but no grass slot there
    Settle();
    EXPECT_EQ(Vine().coverLength, 2);
    area->GrowGrasses.growGrasses[0].coverLength = 0;
    Hit({4, 5}, {0, 8}, HitType::LineBomb);  // a grass slot, but the vine is cut back
    Settle();
    EXPECT_FALSE(Vine().hitInStep);
}

TEST_F(GrowGrassTest, ItStopsAtTheEdgeAHoleACoveredPieceAndASettleWithoutAMove) {
    area->OnDropEnd();  // no spent move
    EXPECT_EQ(Vine().coverLength, 1);

    // Two vines after the same free cell: the first in list order takes it.
    area->GrowGrasses.growGrasses.push_back({{5, 6}, TDirection::EDir_Left, 0});
    SpentMoveSettles();
    EXPECT_EQ(area->GrowGrasses.growGrasses[0].coverLength, 2);
    EXPECT_EQ(area->GrowGrasses.growGrasses[1].coverLength, 0);

    // The edge of the board: row 7 is the last painted row, row 8 a hole.
    SpentMoveSettles();
    EXPECT_EQ(area->GrowGrasses.growGrasses[0].coverLength, 3);
    for (int i = 0; i < 3; ++i) SpentMoveSettles();
    EXPECT_EQ(area->GrowGrasses.growGrasses[0].coverLength, 3);

    // A piece under a cover is not free.
    area->GrowGrasses.growGrasses[1] = {{0, 2}, TDirection::EDir_Up, 0};
    area->SetLayer(0, 1, E::Foam, 1, TBlockColor::None);
    SpentMoveSettles();
    EXPECT_EQ(area->GrowGrasses.growGrasses[1].coverLength, 0);
}

}  // namespace
}  // namespace tovanest
