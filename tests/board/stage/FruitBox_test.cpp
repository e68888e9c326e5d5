// Fruit boxes: five hits with their numbered effects, the three plain pieces the breaking hit turns
// into fruit (topmost rows first, drawn by the board's seeded source), the fruit it cannot make
// credited to the fruit goal, and a box broken by a swap on a running board.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/GameRandom.h"
#include "board/HitType.h"
#include "board/stage/StageData.h"
#include "board/stage/FruitBox.h"
#include "board/stage/ObstacleHitServices.h"
#include "tests/board/HitPicture.h"
#include "tests/level/ObstacleLogicTest.h"
#include "tests/support/BoardPicture.h"

namespace tovanest {
namespace {

using testing::Cells;
using testing::Layer;
using testing::Layers;
using testing::Paint;
using testing::Picture;
using testing::Rows;

// The records' services of the running logic for the goals, with the effects, clips and sounds
// written down in order.
class RecordingServices : public stage::ObstacleHitServices {
public:
    std::vector<std::string> calls;

    bool AddCollect(int x, int y, GameElements element, TBlockColor color, float delay) override {
        calls.push_back("collect " + ToString(element));
        return GameLogic::Instance->AddCollect(x, y, element, color, delay, nullptr);
    }
    void OnAddCollectEnd(int slot) override { calls.push_back("collectEnd " + std::to_string(slot)); }
    void PlayBoardEffect(const std::string& name, int x, int y, int w, int h) override {
        calls.push_back(name + " " + Position(x, y).ToString() + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    void PlayCellAnimation(int, int, const std::string& name) override { calls.push_back("clip " + name); }
    void PlaySound(const std::string& name) override { calls.push_back(name); }

    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class FruitBoxTest : public testing::ObstacleLogicTest {
protected:
    stage::FruitBox& Box() { return area->FruitBoxs.fruitBoxs.at(0); }
};

// A fruit box anchored at (3, 2), of five hits and of one, and one broken but not yet removed.
const std::vector<std::string_view> kBox5 = {/*    0 1 2 3  4  5 6 7 8 */
                                             /*0*/ ". . . .  .  . . . .",
                                             /*1*/ ". . . .  .  . . . .",
                                             /*2*/ ". . . F5 F5 . . . .",
                                             /*3*/ ". . . F5 F5 . . . ."};
const std::vector<std::string_view> kBox1 = {/*    0 1 2 3  4  5 6 7 8 */
                                             /*0*/ ". . . .  .  . . . .",
                                             /*1*/ ". . . .  .  . . . .",
                                             /*2*/ ". . . F1 F1 . . . .",
                                             /*3*/ ". . . F1 F1 . . . ."};
const std::vector<std::string_view> kBroken = {". . . . . . . . .", ". . . . . . . . .", ". . . F0 F0 . . . .",
                                               ". . . F0 F0 . . . ."};
const std::vector<std::string_view> kNoBox(4, ". . . . . . . . .");

// The box's four cells hold no pieces. Swapping (2, 4) with (2, 5) lines up three oranges in
// row 4 under it: (3, 4) and (4, 4) lie beside it. The purples at the right keep a swap for later.
const std::vector<std::string_view> kBoard = {/*    0 1 2 3 4 5 6 7 8 */
                                              /*0*/ "R G B Y P O R G B",
                                              /*1*/ "B Y P O R G B Y P",
                                              /*2*/ "P O R . . Y P O R",
                                              /*3*/ "R G B . . O R G B",
                                              /*4*/ "B Y P O O G B Y P",
                                              /*5*/ "P O O G B Y P P R"};

TEST_F(FruitBoxTest, FiveHitsPlayTheirNumberedEffectsAndTheLastMakesThreeFruitHits) {
    Board(Layers{.cell = kBox5, .piece = kBoard});
    Goal(0, GameElements::FruitBox, 2);
    RecordingServices services;
    using Calls = std::vector<std::string>;

    for (int hits = 5; hits >= 2; --hits) {
        Box().EatBlockStart(*area, services);
        EXPECT_EQ(services.Take(), (Calls{"Effect_Flowerbed" + std::to_string(hits) + " (3,2) 2x2", "sound_fruitbox_hit",
                                          "clip " + std::to_string(hits - 1)}));
    }
    Box().EatBlockStart(*area, services);
    EXPECT_EQ(services.Take(), (Calls{"Effect_Flowerbed1 (3,2) 2x2", "sound_fruitbox_remove", "collect FruitBox"}));
    EXPECT_EQ(Picture(*area, Layer::Cell, 4), Cells(kBroken));
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 1);
    // Three pieces of the top row get a fruit-box hit from the box's anchor, started at once.
    ASSERT_EQ(Box().genPos.size(), 3u);
    for (const Position& cell : Box().genPos) {
        EXPECT_EQ(cell.y, 0);
        const GridEatingCommand* hit = testing::HitOn(cell, HitType::FruitBox);
        ASSERT_NE(hit, nullptr) << cell.ToString();
        EXPECT_EQ(hit->GetActionPos(), Position(3, 2));
    }

    // A broken box takes nothing more until it is removed.
    Box().EatBlockStart(*area, services);
    EXPECT_TRUE(services.Take().empty());
}

struct ChoiceCase {
    const char* name;
    std::vector<std::string_view> rows;
    int rowOfFruit[3];  // the row each chosen cell lies in, in the order chosen
};

TEST_F(FruitBoxTest, FruitComesFromTheTopmostRowsWithPlainSwappablePiecesDrawnByTheBoardsSource) {
    const std::vector<ChoiceCase> cases = {
        {"five plain pieces in the top row give all three",
         {/*    0 1 2 3 4 5 6 7 8 */
          /*0*/ "R G . B . Y . P .",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ ". . . . . . . . .",
          /*3*/ ". . . . . . . . .",
          /*4*/ ". . . . . . . . ."},
         {0, 0, 0}},
        {"two in the top row, then one from the next row that has one (specials do not count)",
         {/*    0 1 2 3 4 5 6 7 8 */
          /*0*/ ". R . . X . G . .",
          /*1*/ "H . V . * . F . .",
          /*2*/ ". . . B . . . . .",
          /*3*/ ". . . . . . . . .",
          /*4*/ ". . . . . . . . ."},
         {0, 0, 2}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        StageData level;
        level.FruitBoxs.fruitBoxs.emplace_back().point = Position(7, 3);  // out of the way
        Obstacles(level);
        // The same draws from a twin of the board's source pick the same candidates.
        GameRandom twin(area->m_gameRandom.GetSeed());
        twin.SetSeed(area->m_gameRandom.GetSeed());
        std::vector<Position> expected;
        for (int y = 0; y < static_cast<int>(c.rows.size()) && expected.size() < 3; ++y) {
            std::vector<Position> row;
            for (int x = 0; x < GameArea::Width; ++x) {
                const GameBlock* piece = area->m_blocks[x][y];
                if (piece != nullptr && piece->Element() == GameElements::Block) row.emplace_back(x, y);
            }
            while (!row.empty() && expected.size() < 3) {
                const int i = twin.Range(0, static_cast<int>(row.size()));
                expected.push_back(row[static_cast<std::size_t>(i)]);
                row.erase(row.begin() + i);
            }
        }
        const std::vector<Position> chosen = area->FruitBoxs.fruitBoxs.at(0).FindRandomPos(*area, 99);
        EXPECT_EQ(chosen, expected);
        ASSERT_EQ(chosen.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(chosen[static_cast<std::size_t>(i)].y, c.rowOfFruit[i]);
    }
}

TEST_F(FruitBoxTest, ABoardWithOnePlainPieceMakesOneFruitAndCreditsTwoWhenTheBoxGoes) {
    Board(Layers{.cell = kBox1,
                 .piece = {/*    0 1 2 3 4 5 6 7 8 */
                           /*0*/ "H . V . . X . * R",
                           /*1*/ ". . . . . . . . .",
                           /*2*/ ". . . . . . . . .",
                           /*3*/ ". . . . . . . . ."}});
    Goal(0, GameElements::Fruit, 5);
    RecordingServices services;
    area->FruitBoxs.EatBlockStart(*area, services, 3, 2);
    ASSERT_EQ(Box().genPos, (std::vector<Position>{{8, 0}}));
    area->FruitBoxs.EatBlockEnd(*area, services, 4, 3);
    EXPECT_TRUE(area->FruitBoxs.fruitBoxs.empty());
    EXPECT_EQ(Picture(*area, Layer::Cell, 4), Cells(kNoBox));
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 2) << "the two fruit it could not make";
}

TEST_F(FruitBoxTest, AFruitMadeOnAnExitLeavesAsSoonAsItsFlightArrives) {
    // The only plain piece stands on an exit, over a hole.
    Board(Layers{.cell = kBox1,
                 .piece = {/*    0 1 2 3 4 5 6 7 8 */
                           /*0*/ "H . V . . X . * R",
                           /*1*/ "# # # # # # # # #",
                           /*2*/ "# # # . . # # # #",
                           /*3*/ "# # # . . # # # #"}});
    Goal(0, GameElements::Fruit, 5);
    area->FruitExitMap = {8};
    GameBlock* piece = area->m_blocks[8][0];
    area->FruitBoxs.EatBlockStart(*area, GameLogic::ObstacleServices(), 3, 2);
    Frame();
    EXPECT_EQ(piece->Element(), GameElements::Fruit) << "the hit turned it into fruit";
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 0) << "its flight from the box is still on the way";
    RunUntilQuiet();
    EXPECT_EQ(area->m_blocks[8][0], nullptr) << "it left through the exit";
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 1);
}

TEST_F(FruitBoxTest, ASwapBesideItBreaksItAndThreeTopRowPiecesTurnIntoFruit) {
    Board(Layers{.cell = kBox1, .piece = kBoard});
    Goal(0, GameElements::FruitBox, 1);
    Goal(1, GameElements::Fruit, 3);

    Swap({2, 4}, {2, 5});
    RunUntilQuiet();
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 1);
    EXPECT_TRUE(area->FruitBoxs.fruitBoxs.empty());
    EXPECT_EQ(Picture(*area, Layer::Cell, 4), Cells(kNoBox));
    // The fruit at (0, 0) and (7, 0) stay in the top row; the third came down through the
    // box's cells once they were freed. The falls into the box made matches of their own.
    EXPECT_EQ(Picture(*area, 6), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                       /*0*/ "f . . . . . R f B",
                                       /*1*/ "B Y G . . G B Y P",
                                       /*2*/ "P O P B O Y P O R",
                                       /*3*/ "R G R Y f O R G B",
                                       /*4*/ "B Y B O R G B Y P",
                                       /*5*/ "P O P G B Y P P R"}));
    EXPECT_EQ(area->CollectTargets[1]->currentNum, 0) << "no exit on this board";
}

}  // namespace
}  // namespace tovanest
