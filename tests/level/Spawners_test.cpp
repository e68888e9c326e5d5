// Spawners: every hit takes one of a blue basket's or crucible's three hits; the hit that empties
// it refills it when it ends and turns up to three random plain pieces blue (basket) or into
// pumpkins (crucible) for the goal, or credits them from the spawner when the board has no room.
// Once enough were made, every spawner of the kind closes. Hit by the board's own commands and
// resolved by the board tick of a running logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/hits/GridCommandContainer.h"
#include "level/StageData.h"
#include "tests/level/ObstacleHitTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Picture;

// Pieces that touch nowhere: recoloured ones never make a match. 'O' is colour 6.
const std::vector<std::string_view> kApart = {/*    0 1 2 3 4 */
                                              /*0*/ "R # G # B",
                                              /*1*/ "# Y # P #",
                                              /*2*/ "G # R # Y",
                                              /*3*/ "# B # G #",
                                              /*4*/ ". # . # #"};

// A test paints a board, puts spawners on it as level records, sets the goal in slot 0 if it needs
// one, then alternates hits with Settle and reads the outcome from the board and from the effects
// that services recorded. IsClose and CheckMatch are static, so they answer for a whole kind of
// spawner and not for one cell.
class SpawnersTest : public testing::ObstacleHitTest {
protected:
    // Records are keyed by x + Width * y, the same key the tests use to look a spawner up later:
    // (0,4) is found at 4 * Width. The 3 is the hits a basket takes before it is empty.
    static StageData Baskets(std::initializer_list<Position> cells) {
        StageData level;
        for (const auto& cell : cells) {
            level.BlueBaskets.target.emplace(cell.x + GameArea::Width * cell.y, StageData::BlueBasket(cell, 3));
        }
        return level;
    }
    // Counts by letter in the picture of the top five rows. kApart holds no 'O', so on that board
    // the count is exactly the pieces a basket turned.
    int Blue() const {
        const std::string picture = Picture(*area, 5);
        return static_cast<int>(std::count(picture.begin(), picture.end(), 'O'));
    }
    // Settling inside the loop resolves one hit before the next is sent. The second cell passed is
    // the right-hand neighbour, and crucibles are hit through this helper too.
    void HitBasket(Position cell, int times) {
        for (int i = 0; i < times; ++i) {
            Hit(cell, {cell.x + 1, cell.y}, HitType::LineBomb);
            Settle();
        }
    }
    static StageData Crucibles(std::initializer_list<Position> cells) {
        StageData level;
        for (const auto& cell : cells) {
            level.Crucibles.target.emplace(cell.x + GameArea::Width * cell.y, StageData::Crucible(cell, 3));
        }
        return level;
    }
    int Pumpkins() const {
        int found = 0;
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y)
                if (const auto* block = area->GetBlock({x, y}); block != nullptr && block->Element() == E::Pumpkin) ++found;
        return found;
    }
    // Meant to be read right after Hit and before Settle; afterwards a hit that was accepted and
    // resolved could leave the queue at 0 as well.
    int Queued(Position cell) const { return GameArea::m_gridCommand[cell.x][cell.y].GetGridCommandCount(); }
};

TEST_F(SpawnersTest, TwoBasketsWithABlueGoalOfFiveRecolourThreeThenTwoThenBothClose) {
    Board(kApart, Baskets({{0, 4}, {2, 4}}));
    area->CollectTargets[0] = testing::Goal(E::Block, TBlockColor::Color6, 5);

    HitBasket({0, 4}, 3);
    EXPECT_EQ(services.Take("clip"), (std::vector<std::string>{"clip Ani_BlueBasket2 (0,4)", "clip Ani_BlueBasket3 (0,4)",
                                                               "clip Ani_BlueBasket_Before (0,4)",
                                                               "clip Ani_BlueBasket4_2 (0,4)"}));
    // The goal lacks 5, more than one production can make, so the full three are turned.
    EXPECT_EQ(Blue(), 3);
    EXPECT_EQ(area->BlueBaskets.at(4 * GameArea::Width).hp, 3) << "refilled when the emptying hit ended";
    // A row of five slots takes 10 characters with its spaces and line end, so 40 skips four rows
    // and leaves row 4, where both baskets stand.
    EXPECT_EQ(Slots(E::BlueBasket, 5, 5).substr(40), "3 # 3 # #\n");
    EXPECT_FALSE(StageData::BlueBasket::IsClose);
    EXPECT_TRUE(StageData::BlueBasket::CheckMatch());

    HitBasket({2, 4}, 3);  // the other basket shares the count
    // Three of the five were already made, so this production turns 5 - 3 = 2 pieces.
    EXPECT_EQ(Blue(), 5);
    EXPECT_TRUE(StageData::BlueBasket::IsClose);
    EXPECT_EQ(services.Take("sound_bluebasket_close").size(), 2u) << "both close together";

    Hit({0, 4}, {1, 4}, HitType::LineBomb);  // a closed basket takes no hit
    EXPECT_EQ(Queued({0, 4}), 0);
    Settle();
    EXPECT_EQ(area->BlueBaskets.at(4 * GameArea::Width).hp, 3);
}

TEST_F(SpawnersTest, WithoutRoomTheBasketCreditsItsPiecesAndAClearingHitEmptiesItAtOnce) {
    // No cell holds a plain piece, so there is nothing to recolour and the production has to be
    // credited from the basket's own cell.
    Board({". . .", ". . ."}, Baskets({{1, 1}}));
    area->CollectTargets[0] = testing::Goal(E::Block, TBlockColor::Color6, 4);

    area->CreateEatCommand({1, 1}, {0, 0}, E::None)->ClearGrid(true)->Start();
    Settle();
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect Block (1,1) -1", "collect Block (1,1) -1",
                                                                  "collect Block (1,1) -1"}));
    EXPECT_EQ(Credited(), 3);
    EXPECT_FALSE(StageData::BlueBasket::CheckMatch()) << "credited pieces never land";

    HitBasket({1, 1}, 3);
    // Take hands out what was recorded since the last call, so the earlier three are gone from
    // this list. With 3 of 4 credited, one piece was still missing.
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect Block (1,1) -1"}));
    EXPECT_EQ(Credited(), 4);
    EXPECT_TRUE(StageData::BlueBasket::IsClose);
}

// No goal is set, so no blue piece is missing: the production turns nothing and the kind closes
// straight away.
TEST_F(SpawnersTest, WithoutABlueGoalTheFirstProductionClosesTheBaskets) {
    Board(kApart, Baskets({{0, 4}}));
    HitBasket({0, 4}, 3);
    EXPECT_TRUE(StageData::BlueBasket::IsClose);
    EXPECT_EQ(Blue(), 0);
}

TEST_F(SpawnersTest, EveryCrucibleProductionMakesThreePumpkinsSoAGoalOfFiveClosesAfterSix) {
    Board(kApart, Crucibles({{0, 4}}));
    area->CollectTargets[0] = testing::Goal(E::Pumpkin, TBlockColor::None, 5);
    EXPECT_EQ(Slots(E::Crucible, 5, 5).substr(40), "1 # . # #\n") << "its slot starts at 1";

    HitBasket({0, 4}, 3);
    EXPECT_EQ(Pumpkins(), 3);
    // These are the pieces that were replaced, not the pumpkins, which are counted on the board
    // above.
    EXPECT_EQ(services.Take("collect Block").size(), 3u) << "each piece turned is credited in its colour";
    EXPECT_EQ(area->Crucibles.at(4 * GameArea::Width).hp, 3);
    EXPECT_TRUE(StageData::Crucible::CheckMatch());
    EXPECT_FALSE(StageData::Crucible::IsClose);

    HitBasket({0, 4}, 3);
    // Unlike a basket, a crucible does not trim its last batch to the goal: 3 + 3 = 6 against a
    // goal of 5.
    EXPECT_EQ(Pumpkins(), 6) << "three again, though two were missing";
    EXPECT_TRUE(StageData::Crucible::IsClose);
    EXPECT_EQ(services.Take("clip Ani_Phonograph_End"), (std::vector<std::string>{"clip Ani_Phonograph_End (0,4)"}));

    Hit({0, 4}, {1, 4}, HitType::LineBomb);  // a closed crucible takes no hit
    EXPECT_EQ(Queued({0, 4}), 0);
}

TEST_F(SpawnersTest, ACrucibleWithOnePlainPieceSendsOnePumpkinAndCreditsTwo) {
    Board({/*    0 1 2 */
           /*0*/ ". . R",
           /*1*/ ". . ."},
          Crucibles({{0, 1}}));
    // A goal of 9 is well beyond one production of three, so the crucible's output is not cut
    // short by closing.
    area->CollectTargets[0] = testing::Goal(E::Pumpkin, TBlockColor::None, 9);
    area->CreateEatCommand({0, 1}, {1, 1}, E::None)->ClearGrid(true)->Start();  // empties it at once
    Settle();
    // The two pumpkins without a piece to replace are credited from the crucible at (0,1); the
    // Block entry is the red piece at (2,0) that became the third.
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect Pumpkin (0,1) -1", "collect Pumpkin (0,1) -1",
                                                                  "collect Block (2,0) -1"}));
    EXPECT_EQ(Credited(), 2);
    EXPECT_EQ(Pumpkins(), 1);
    EXPECT_FALSE(StageData::Crucible::CheckMatch()) << "credited pumpkins never land";
}

}  // namespace
}  // namespace tovanest
