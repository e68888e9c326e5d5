// Spawners: every hit takes one of a blue basket's, crucible's or seed box's three hits; the hit
// that empties it refills it (the basket and crucible when it ends, the seed box at once) and
// turns up to three random plain pieces blue (basket) or into pumpkins (crucible), or sows seeds
// on random cells (seed box), for the goal, or credits them from the spawner when the board has no
// room. Once enough were made, every spawner of the kind closes. Hit by the board's own commands
// and resolved by the board tick of a running logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/hits/GridCommandContainer.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Cells;
using testing::Layer;
using testing::Layers;
using testing::Picture;

// Pieces that touch nowhere: recoloured ones never make a match. 'O' is colour 6.
const std::vector<std::string_view> kApart = {/*    0 1 2 3 4 */
                                              /*0*/ "R # G # B",
                                              /*1*/ "# Y # P #",
                                              /*2*/ "G # R # Y",
                                              /*3*/ "# B # G #",
                                              /*4*/ ". # . # #"};

class SpawnersTest : public testing::ObstacleHitTest {
protected:
    static StageData Baskets(std::initializer_list<Position> cells) {
        StageData level;
        for (const auto& cell : cells) {
            level.BlueBaskets.target.emplace(cell.x + GameArea::Width * cell.y, StageData::BlueBasket(cell, 3));
        }
        return level;
    }
    int Blue() const {
        const std::string picture = Picture(*area, 5);
        return static_cast<int>(std::count(picture.begin(), picture.end(), 'O'));
    }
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
    static StageData SeedBoxes(std::initializer_list<Position> cells, int hp = 3) {
        StageData level;
        for (const auto& cell : cells) {
            level.SeedBox.target.emplace(cell.x + GameArea::Width * cell.y, StageData::SeedBoxData(cell, hp));
        }
        return level;
    }
    const StageData::SeedBoxData& SeedBox(Position cell) const { return area->SeedBoxData.at(cell.x + GameArea::Width * cell.y); }
    int Queued(Position cell) const { return GameArea::m_gridCommand[cell.x][cell.y].GetGridCommandCount(); }
    // The seeds of hp 2 on the board.
    int Seeds() const {
        int found = 0;
        for (const auto& row : Picture(*area, Layer::Under).rows) found += static_cast<int>(std::count(row.begin(), row.end(), "S2"));
        return found;
    }
};

TEST_F(SpawnersTest, TwoBasketsWithABlueGoalOfFiveRecolourThreeThenTwoThenBothClose) {
    Board(kApart, Baskets({{0, 4}, {2, 4}}));
    area->CollectTargets[0] = testing::Goal(E::Block, TBlockColor::Color6, 5);

    HitBasket({0, 4}, 3);
    EXPECT_EQ(services.Take("clip"), (std::vector<std::string>{"clip Ani_BlueBasket2 (0,4)", "clip Ani_BlueBasket3 (0,4)",
                                                               "clip Ani_BlueBasket_Before (0,4)",
                                                               "clip Ani_BlueBasket4_2 (0,4)"}));
    EXPECT_EQ(Blue(), 3);
    EXPECT_EQ(area->BlueBaskets.at(4 * GameArea::Width).hp, 3) << "refilled when the emptying hit ended";
    EXPECT_EQ(Picture(*area, Layer::Cell, 5, 5), Cells({/*    0  1 2  3 4 */
                                                        /*0*/ ".  # .  # .",
                                                        /*1*/ "#  . #  . #",
                                                        /*2*/ ".  # .  # .",
                                                        /*3*/ "#  . #  . #",
                                                        /*4*/ "Q3 # Q3 # #"}));
    EXPECT_FALSE(StageData::BlueBasket::IsClose);
    EXPECT_TRUE(StageData::BlueBasket::CheckMatch());

    HitBasket({2, 4}, 3);  // the other basket shares the count
    EXPECT_EQ(Blue(), 5);
    EXPECT_TRUE(StageData::BlueBasket::IsClose);
    EXPECT_EQ(services.Take("sound_bluebasket_close").size(), 2u) << "both close together";

    Hit({0, 4}, {1, 4}, HitType::LineBomb);  // a closed basket takes no hit
    EXPECT_EQ(Queued({0, 4}), 0);
    Settle();
    EXPECT_EQ(area->BlueBaskets.at(4 * GameArea::Width).hp, 3);
}

TEST_F(SpawnersTest, WithoutRoomTheBasketCreditsItsPiecesAndAClearingHitEmptiesItAtOnce) {
    Board({". . .", ". . ."}, Baskets({{1, 1}}));
    area->CollectTargets[0] = testing::Goal(E::Block, TBlockColor::Color6, 4);

    area->CreateEatCommand({1, 1}, {0, 0}, E::None)->ClearGrid(true)->Start();
    Settle();
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect Block (1,1) -1", "collect Block (1,1) -1",
                                                                  "collect Block (1,1) -1"}));
    EXPECT_EQ(Credited(), 3);
    EXPECT_FALSE(StageData::BlueBasket::CheckMatch()) << "credited pieces never land";

    HitBasket({1, 1}, 3);
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect Block (1,1) -1"}));
    EXPECT_EQ(Credited(), 4);
    EXPECT_TRUE(StageData::BlueBasket::IsClose);
}

TEST_F(SpawnersTest, WithoutABlueGoalTheFirstProductionClosesTheBaskets) {
    Board(kApart, Baskets({{0, 4}}));
    HitBasket({0, 4}, 3);
    EXPECT_TRUE(StageData::BlueBasket::IsClose);
    EXPECT_EQ(Blue(), 0);
}

TEST_F(SpawnersTest, EveryCrucibleProductionMakesThreePumpkinsSoAGoalOfFiveClosesAfterSix) {
    Board(kApart, Crucibles({{0, 4}}));
    area->CollectTargets[0] = testing::Goal(E::Pumpkin, TBlockColor::None, 5);
    EXPECT_EQ(Picture(*area, Layer::Cell, 5, 5).rows[4], testing::Tokens("U1 # . # #")) << "its slot starts at 1";

    HitBasket({0, 4}, 3);
    EXPECT_EQ(Pumpkins(), 3);
    EXPECT_EQ(services.Take("collect Block").size(), 3u) << "each piece turned is credited in its colour";
    EXPECT_EQ(area->Crucibles.at(4 * GameArea::Width).hp, 3);
    EXPECT_TRUE(StageData::Crucible::CheckMatch());
    EXPECT_FALSE(StageData::Crucible::IsClose);

    HitBasket({0, 4}, 3);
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
    area->CollectTargets[0] = testing::Goal(E::Pumpkin, TBlockColor::None, 9);
    area->CreateEatCommand({0, 1}, {1, 1}, E::None)->ClearGrid(true)->Start();  // empties it at once
    Settle();
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect Pumpkin (0,1) -1", "collect Pumpkin (0,1) -1",
                                                                  "collect Block (2,0) -1"}));
    EXPECT_EQ(Credited(), 2);
    EXPECT_EQ(Pumpkins(), 1);
    EXPECT_FALSE(StageData::Crucible::CheckMatch()) << "credited pumpkins never land";
}

// The seed box's emptying hit sows at once, inside that hit: the seeds are on their cells and the
// box is full again before any flight has landed; the flights only show the seeds arriving.
TEST_F(SpawnersTest, ASeedBoxSowsThreeSeedsAtItsThirdHitThenTwoBoxesCloseTogether) {
    Board(kApart, SeedBoxes({{0, 4}, {2, 4}}));
    area->m_gameRandom.SetSeed(156);  // the same seed sows the same cells
    area->CollectTargets[0] = testing::Goal(E::GameAreaSeed, TBlockColor::None, 5);
    EXPECT_EQ(Picture(*area, Layer::Cell, 5, 5).rows[4], testing::Tokens("Z3 # Z3 # #"));
    EXPECT_EQ(Picture(*area, Layer::Under, 5, 5), Cells({". # . # .", "# . # . #", ". # . # .", "# . # . #",
                                                         ". # . # #"}))
        << "no seed yet";

    HitBasket({0, 4}, 2);
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"clip Carpet_close (0,4)", "clip Carpet_open (0,4)", "sound_seedbox",
                                                         "clip Carpet_close (0,4)", "clip Carpet_open (0,4)", "sound_seedbox"}));
    EXPECT_EQ(Picture(*area, Layer::Cell, 5, 5).rows[4], testing::Tokens("Z1 # Z3 # #"));

    HitBasket({0, 4}, 1);
    EXPECT_EQ(Picture(*area, Layer::Under, 5, 5), Cells({/*    0  1  2  3  4 */
                                                         /*0*/ ".  #  .  #  .",
                                                         /*1*/ "#  .  #  S2 #",
                                                         /*2*/ ".  #  S2 #  .",
                                                         /*3*/ "#  S2 #  .  #",
                                                         /*4*/ ".  #  .  #  #"}))
        << "three seeds of hp 2, on no seed box";
    EXPECT_EQ(SeedBox({0, 4}).hp, 3) << "full again within the emptying hit";
    EXPECT_EQ(Picture(*area, Layer::Cell, 5, 5).rows[4], testing::Tokens("Z3 # Z3 # #"));
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"clip Carpet_launch (0,4)", "sound_seedbox_gen", "seed (0,4) to (2,2)",
                                                         "seed (0,4) to (1,3)", "seed (0,4) to (3,1)"}));
    services.LandSeeds();
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"Effcet_ditanglow (2,2)", "Effcet_ditanglow (1,3)",
                                                         "Effcet_ditanglow (3,1)", "clip Carpet_open (0,4)"}));
    EXPECT_FALSE(StageData::SeedBoxData::IsClose);

    HitBasket({2, 4}, 3);  // the other box shares the count: three more make six of five
    EXPECT_TRUE(StageData::SeedBoxData::IsClose);
    EXPECT_EQ(services.seedFlights.size(), 3u) << "a whole production, though two were missing";
    services.Take();
    services.LandSeeds();
    EXPECT_EQ(services.Take("clip"), (std::vector<std::string>{"clip Carpet_close (0,4)"})) << "the other box shuts";

    Hit({0, 4}, {1, 4}, HitType::LineBomb);  // a closed box takes no hit
    EXPECT_EQ(Queued({0, 4}), 0);
}

// Cells that take no seed: a seed, under-cream, an element hits cannot remove (the box itself),
// or the seed's slot taken by ice. Without room the box credits the seeds from its own cell.
TEST_F(SpawnersTest, ASeedBoxWithoutRoomCreditsItsSeedsAndIceKeepsItsCell) {
    Board(Layers{.piece = {/*    0 1  2  3 */
                           /*0*/ ". .  .  ."},
                 .under = {/*0*/ ". I1 U1 S1"}},
          SeedBoxes({{0, 0}}));
    area->CollectTargets[0] = testing::Goal(E::GameAreaSeed, TBlockColor::None, 9);

    HitBasket({0, 0}, 3);
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect GameAreaSeed (0,0) -1", "collect GameAreaSeed (0,0) -1",
                                                                  "collect GameAreaSeed (0,0) -1"}));
    EXPECT_EQ(Credited(), 3);
    EXPECT_TRUE(services.seedFlights.empty());
    EXPECT_TRUE(area->HasGridElement(1, 0, E::Ice)) << "the ice is kept";
    EXPECT_EQ(Picture(*area, Layer::Under, 1, 4), Cells({". I1 U1 S1"})) << "no cell took a seed";
}

TEST_F(SpawnersTest, SeedBoxEdgeCases) {
    struct Case {
        const char* name;
        int storedHp;
        bool goal;
        bool clearing;  // one clearing hit instead of three plain ones
        int seeds;      // seeds sown
        bool closed;
    };
    const Case cases[] = {
        {"without a seed goal the first production closes the boxes", 3, false, false, 0, true},
        {"stored without hits left, it sows at its first hit", 0, true, false, 3, false},
        {"a clearing hit empties an open box at once", 3, true, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(kApart, SeedBoxes({{0, 4}}, c.storedHp));
        if (c.goal) area->CollectTargets[0] = testing::Goal(E::GameAreaSeed, TBlockColor::None, 9);
        if (c.clearing) {
            area->CreateEatCommand({0, 4}, {1, 4}, E::None)->ClearGrid(true)->Start();
            Settle();
        } else {
            HitBasket({0, 4}, c.storedHp > 0 ? 3 : 1);
        }
        EXPECT_EQ(Seeds(), c.seeds) << Picture(*area, Layer::Under, 5, 5);
        EXPECT_EQ(StageData::SeedBoxData::IsClose, c.closed);
        EXPECT_EQ(SeedBox({0, 4}).hp, 3);
        services.LandSeeds();
        services.Take();
    }
}

}  // namespace
}  // namespace tovanest
