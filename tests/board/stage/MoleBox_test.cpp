// Mole boxes on a running board: hits reach them through the pieces lying on them, the breaking
// hit frees their cells at once, and after a move in which a box was not hit it heals by one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/hits/GridCommandContainer.h"
#include "board/stage/StageData.h"
#include "board/stage/MoleBox.h"
#include "tests/level/ObstacleLogicTest.h"
#include "tests/support/BoardPicture.h"

namespace tovanest {
namespace {

using testing::Cells;
using testing::Layer;
using testing::Picture;
using testing::Rows;

class MoleBoxTest : public testing::ObstacleLogicTest {
protected:
    // A mole box of `hp` hits anchored at (3, 3), under the pieces (layer 4) unless `onTop`.
    void MoleBoxAt(int hp, bool onTop = false) {
        if (!onTop) area->ElementLayerIndex[static_cast<std::size_t>(GameElements::MoleBox)] = 4;
        StageData level;
        stage::MoleBox box;
        box.position = Position(3, 3);
        box.hp = hp;
        level.moleBox.moleBox.push_back(box);
        Obstacles(level);
    }
    int Hp() const { return area->moleBox.moleBox.at(0).hp; }
    // The first five rows of the cell layer with the box at (3, 3) showing `hp` hits left ("m2"),
    // or, with kGone, without the box.
    static testing::LayerPicture BoxPicture(int hp) {
        const std::string m = "m" + std::to_string(hp);
        const std::string row = hp < 0 ? ". . . . . . . . ." : ". . . " + m + " " + m + " . . . .";
        return Cells({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", row, row});
    }
    static constexpr int kGone = -1;
};

// Swapping (5, 4) with (5, 5) lines up three reds in row 4 over (3, 4) and (4, 4), two cells of
// the box at (3, 3); swapping (6, 5) with (6, 6) lines up three greens in row 6 and swapping (2, 5)
// with (2, 6) three reds in row 6, both away from it; the blues at the right keep a swap for later.
const std::vector<std::string_view> kBoard = {/*    0 1 2 3 4 5 6 7 8 */
                                              /*0*/ "R G B Y P O R G B",
                                              /*1*/ "B Y P O R G B B P",
                                              /*2*/ "P O R G B Y P O B",
                                              /*3*/ "R G B Y P O R G B",
                                              /*4*/ "B Y P R R G B Y P",
                                              /*5*/ "P O R G B R G O R",
                                              /*6*/ "R R B Y P O R G G"};

TEST_F(MoleBoxTest, AMatchOverTwoOfItsCellsTakesTwoHitsAndEachUnhitMoveGivesOneBackUpToFour) {
    Board(kBoard);
    MoleBoxAt(4);
    Goal(0, GameElements::MoleBox, 1);

    Swap({5, 4}, {5, 5});
    RunUntilQuiet();
    EXPECT_EQ(Picture(*area, Layer::Cell, 5), BoxPicture(2)) << "one hit per piece lying on it";
    // The reds are gone and the three columns above them came down one cell (no refill here).
    EXPECT_EQ(Picture(*area, 7), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                       /*0*/ "R G B . . . R G B",
                                       /*1*/ "B Y P Y P O B B P",
                                       /*2*/ "P O R O R G P O B",
                                       /*3*/ "R G B G B Y R G B",
                                       /*4*/ "B Y P Y P O B Y P",
                                       /*5*/ "P O R G B G G O R",
                                       /*6*/ "R R B Y P O R G G"}));

    Swap({6, 5}, {6, 6});
    RunUntilQuiet();
    EXPECT_EQ(Picture(*area, Layer::Cell, 5), BoxPicture(3)) << "healed after the move that left it alone";

    Swap({2, 5}, {2, 6});
    RunUntilQuiet();
    EXPECT_EQ(Picture(*area, Layer::Cell, 5), BoxPicture(4));
    EXPECT_TRUE(area->moleBox.moleBox.at(0).HasBlow) << "it healed in this move";
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 0);
}

TEST_F(MoleBoxTest, TheBreakingHitFreesItsCellsAtItsStartAndTheBrokenBoxNeverComesBack) {
    Board(kBoard);
    MoleBoxAt(1);
    Goal(0, GameElements::MoleBox, 2);  // left open, so that the level plays on

    Swap({5, 4}, {5, 5});
    int frames = 0;
    while (area->HasGridElement(3, 3, GameElements::MoleBox) && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(Picture(*area, Layer::Cell, 5), BoxPicture(kGone));
    EXPECT_GT(GridCommandContainer::BoardCommandCount(), 0) << "freed while the breaking hit still runs";
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 1);
    RunUntilQuiet();

    // It stays in the list, broken; later moves arm and run the check and change nothing.
    ASSERT_EQ(area->moleBox.moleBox.size(), 1u);
    Swap({6, 5}, {6, 6});
    RunUntilQuiet();
    EXPECT_EQ(Hp(), 0);
    EXPECT_EQ(Picture(*area, Layer::Cell, 5), BoxPicture(kGone));
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 1) << "counted once";
}

// The check at rest on one box, called directly: the first piece of its footprint (column by
// column) decides.
struct HealCase {
    const char* name;
    int hp;
    bool hasBlow;
    bool firstPieceEating;
    bool piecesOnIt;
    int hpAfter;
};

TEST_F(MoleBoxTest, TheCheckAtRestHealsOnlyAStandingUnhitBoxWithAPieceOnIt) {
    const HealCase cases[] = {
        {"an unhit box heals by one", 2, false, false, true, 3},
        {"a box hit in this move does not", 2, true, false, true, 2},
        {"a full box stays at four", 4, false, false, true, 4},
        {"the first piece being eaten holds it back", 3, false, true, true, 3},
        {"a box without pieces on it (above the pieces) never heals", 3, false, false, false, 3},
        {"a broken box never comes back", 0, false, false, true, 0},
    };
    for (const HealCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(kBoard);
        if (!c.piecesOnIt) {
            for (const Position cell : {Position(3, 3), Position(4, 3), Position(3, 4), Position(4, 4)}) area->MakeBlockFree(cell.x, cell.y);
        }
        MoleBoxAt(c.hp, !c.piecesOnIt);
        stage::MoleBox& box = area->moleBox.moleBox.at(0);
        box.HasBlow = c.hasBlow;
        if (c.firstPieceEating) area->m_blocks[3][3]->curState(BlockState::Eating);
        area->moleBox.CheckMoleBox(*area, GameLogic::ObstacleServices());
        EXPECT_EQ(box.hp, c.hpAfter);
        if (c.firstPieceEating) area->m_blocks[3][3]->curState(BlockState::Normal);
    }
}

}  // namespace
}  // namespace tovanest
