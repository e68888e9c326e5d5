// Soft sweets: a big piece wears down over four hits, then splits into two medium pieces that land
// on free plain pieces anywhere on the board, each of which splits into two small ones that count
// one unit each; what finds no room is credited at once. Hit by the board's own commands and
// resolved by the board tick of a running logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Cells;
using testing::Layer;
using testing::Layers;
using testing::Picture;

class SoftSweetsTest : public testing::ObstacleHitTest {
protected:
    static StageData Big(Position anchor) {
        StageData level;
        StageData::SoftSweetsData piece;
        piece.position = anchor;
        piece.hp = 1;  // the stored hp is not used: every level piece starts whole
        level.SoftSweetsBoxData.softSweets.push_back(piece);
        return level;
    }
    // Every cell of the 2x2 at the anchor hit from one action, as a bomb over it does.
    void HitAll(Position anchor) {
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy) Hit({anchor.x + dx, anchor.y + dy}, {5, 5}, HitType::Bomb);
    }
    int Pieces() const {
        return static_cast<int>(area->softSweetsData.softSweets.size() + area->softSweetsData.tempCreationSoftSweets.size());
    }
};

TEST_F(SoftSweetsTest, ABigPieceWearsDownOverFourHitsAndWithoutRoomCreditsAllFourUnitsAtItsBreak) {
    Board({/*    0 1 2 3 */
           /*0*/ ". . . .",
           /*1*/ ". . . .",
           /*2*/ ". . . .",
           /*3*/ ". . . ."},
          Big({1, 1}));
    Goal(0, E::SoftSweets, 4);
    EXPECT_EQ(area->GetElementCount(E::SoftSweets, TBlockColor::None), 4);
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". .  .  .", ". s1 s1 .", ". s1 s1 .", ". .  .  ."}));

    HitAll({1, 1});  // one action over all four cells takes one hit
    Settle();
    EXPECT_EQ(area->softSweetsData.softSweets.at(0).hp, 3);
    const Position cells[] = {{2, 2}, {1, 2}, {2, 1}};
    for (const Position cell : cells) {
        Hit(cell, {cell.x, 0}, HitType::LineBomb);
        Settle();
    }
    EXPECT_EQ(services.Take(), (std::vector<std::string>{
                                   "clip Ani_Popcorn_3HP (1,1) after 0", "clip Ani_Popcorn_2HP (1,1) after 0",
                                   "clip Ani_Popcorn_1HP (1,1) after 0", "clip Ani_Popcorn_0HP (1,1) after 0",
                                   "Effect_Popcorn_Broken (1,1) 2x2",
                                   // no plain piece to land on: both medium pieces count their two units
                                   "collect SoftSweets (1,1) -1", "collect SoftSweets (1,1) -1",
                                   "collect SoftSweets (1,1) -1", "collect SoftSweets (1,1) -1"}));
    EXPECT_EQ(Credited(), 4);
    EXPECT_TRUE(logic->CollectItemIsFinished(0));
    EXPECT_EQ(Pieces(), 0);
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . .", ". . . .", ". . . .", ". . . ."}));
}

TEST_F(SoftSweetsTest, FragmentsLandOnFreePlainPiecesChosenBySeedAndTheWholePieceYieldsFourUnits) {
    const std::vector<std::string_view> board = {/*    0 1 2 3 4 5 */
                                                 /*0*/ ". . R G B Y",
                                                 /*1*/ ". . G B Y R",
                                                 /*2*/ "B Y B Y R G",
                                                 /*3*/ "Y R Y R G B",
                                                 /*4*/ "R G R G B Y",
                                                 /*5*/ "G B G B Y R"};
    testing::LayerPicture landed;
    for (int run = 0; run < 2; ++run) {
        Board(board, Big({0, 0}));
        services.Take();
        area->SetSeed(41);
        Goal(0, E::SoftSweets, 4);
        HitAll({0, 0});
        Settle();
        for (int i = 0; i < 3; ++i) {
            Hit({1, 0}, {1, 5}, HitType::LineBomb);
            Settle();
        }
        ASSERT_EQ(area->softSweetsData.tempCreationSoftSweets.size(), 2u) << "two medium pieces";
        for (const auto& fragment : area->softSweetsData.tempCreationSoftSweets) {
            EXPECT_EQ(fragment.MaxHp, 2);
            EXPECT_EQ(fragment.hp, 2);
        }
        EXPECT_EQ(services.Take("collect Block").size(), 4u) << "each landing cell's piece is credited and removed";
        const testing::LayerPicture slots = Picture(*area, Layer::Cell, 6, 6);
        int halves = 0;
        for (const auto& row : slots.rows) halves += static_cast<int>(std::count(row.begin(), row.end(), "s2"));
        EXPECT_EQ(halves, 4) << slots;
        if (run == 0) landed = slots;
        EXPECT_EQ(slots, landed) << "the same seed lands the fragments on the same cells";
        EXPECT_TRUE(area->softSweetsData.TempGendPost.empty()) << "released when they landed";

        // Wear every fragment down to the end.
        for (int i = 0; i < 20 && Pieces() > 0; ++i) {
            const auto& fragment = area->softSweetsData.tempCreationSoftSweets.front();
            Hit(fragment.position, {fragment.position.x, 0}, HitType::LineBomb);
            Settle();
        }
        EXPECT_EQ(Pieces(), 0);
        EXPECT_EQ(Credited(), 4) << "run " << run;
        EXPECT_EQ(Picture(*area, Layer::Cell, 6, 6), Cells({". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                                            ". . . . . .", ". . . . . ."}));
    }
}

TEST_F(SoftSweetsTest, AMediumPieceWithOneLandingCellCreditsOneUnitAndSendsOneSmallPiece) {
    Board(Layers{.cell = {/*    0  1  2  3 */
                          /*0*/ "s2 s2 s2 .",
                          /*1*/ "s2 .  .  .",
                          /*2*/ ".  .  .  ."},
                 .piece = {/*0*/ ". . . .",
                           /*1*/ ". . . .",
                           /*2*/ ". . . R"}});
    Goal(0, E::SoftSweets, 2);
    auto& sweets = area->softSweetsData;
    sweets.tempCreationSoftSweets.emplace_back(0, 0, 1, 2, true);   // upright on (0,0)-(0,1), one hit left
    sweets.tempCreationSoftSweets.emplace_back(1, 0, 2, 2, false);  // flat on (1,0)-(2,0)
    ASSERT_EQ(sweets.GetBlock(2, 0), &sweets.tempCreationSoftSweets[1]);
    ASSERT_EQ(sweets.GetBlock(0, 1), &sweets.tempCreationSoftSweets[0]);
    EXPECT_EQ(sweets.GetBlock(1, 1), nullptr);

    Hit({0, 1}, {3, 1}, HitType::LineBomb);
    Settle();
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"clip Ani_Popcornheng002 (0,0) after 0", "collect SoftSweets (0,0) -1",
                                                         "collect Block (3,2) -1", "sweet 1 (0,0) to (3,2)",
                                                         "clip Ani_Popcornheng01 (3,2) after 0"}));
    EXPECT_EQ(Credited(), 1);
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells({". s2 s2 .", ". .  .  .", ". .  .  s1"}));

    Hit({3, 2}, {3, 0}, HitType::LineBomb);
    Settle();
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect SoftSweets (3,2) -1"}));
    EXPECT_EQ(Credited(), 2);
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells({". s2 s2 .", ". .  .  .", ". .  .  ."}));
    ASSERT_EQ(sweets.tempCreationSoftSweets.size(), 1u);
    EXPECT_EQ(sweets.tempCreationSoftSweets[0].position, Position(1, 0));
}

}  // namespace
}  // namespace tovanest
