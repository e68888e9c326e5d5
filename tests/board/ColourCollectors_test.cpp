// Colour machines, four flowers and palettes on a running board: which hits reach them, which slot
// a hit fills, what they credit and when they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameRandom.h"
#include "board/hits/GridCommandContainer.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using testing::Cells;
using testing::Layer;
using testing::Picture;

// Six rows of six cells without a piece, for boards where the collectors are the only things
// placed and, once they have left, for the picture of a board with free cells.
const std::vector<std::string_view> kEmpty(6, ". . . . . .");

// Fills level data only. The run-time colours and filled flags are made when Board starts the
// level, so the tests look for them in area->ColorMachines.
stage::ColorMachine Machine(Position point, int hp, std::vector<C> colours) {
    stage::ColorMachine machine;
    machine.point = point;
    machine.hp = hp;
    machine.dataColors = std::move(colours);
    return machine;
}

stage::FourFlower Flower(Position point, int hp) {
    stage::FourFlower flower;
    flower.point = point;
    flower.hp = hp;
    return flower;
}

// Flag i stands for colour i + 1. A list shorter than five is allowed: its missing slots start
// open.
stage::Palette PaletteAt(Position point, std::vector<bool> filled) {
    stage::Palette palette;
    palette.point = point;
    palette.hitColors = std::move(filled);
    return palette;
}

class ColourCollectorsTest : public testing::ObstacleHitTest {
protected:
    // Counts what waits on the cell at this moment, so a refusal shows only when it is read after
    // Hit and before Settle.
    int Queued(Position cell) const { return GameArea::m_gridCommand[cell.x][cell.y].GetGridCommandCount(); }
    // One hit from a fresh action cell each time, resolved.
    void HitAndSettle(Position cell, HitType hitType, C color = C::None) {
        Hit(cell, {8, m_actions++}, hitType, color);
        Settle();
    }
    // Copies the flags so that they compare with a plain list. at(0) throws once the machine has
    // left, so call this only while one stands on the board.
    std::vector<bool> MachineSlots() const {
        const auto& hits = area->ColorMachines.colorMachines.at(0).hits;
        return std::vector<bool>(hits.begin(), hits.end());
    }

    // gtest builds a new fixture for each test, so the first hit of every test acts from (8, 0),
    // the next from (8, 1) and so on.
    int m_actions = 0;
};

TEST_F(ColourCollectorsTest, AColourMachineFillsTheFirstOpenSlotOfTheHitsColour) {
    StageData level;
    level.ColorMachines.colorMachines.push_back(Machine({1, 1}, 4, {C::Color2, C::Color2, C::Color5, C::None}));
    // The seed must be set before Board, because the start of the level draws the unset slot's
    // colour. The twin has the same seed and predicts that first draw; Range leaves out its upper
    // bound, so it gives 1 to 5.
    area->SetSeed(77);
    GameRandom twin;
    twin.SetSeed(77);
    Board(kEmpty, level);
    Goal(0, E::ColorMachine, 4);
    // A reference into the vector, valid only until the machine is removed by its last hit.
    const auto& machine = area->ColorMachines.colorMachines.at(0);
    EXPECT_EQ(machine.runColors[3], static_cast<C>(twin.Range(1, 6))) << "the unset slot draws a level colour";
    EXPECT_EQ(area->GetElementCount(E::ColorMachine, C::None), 4);

    // The machine covers (1, 1) to (2, 2), and a hit on any of these cells counts for the whole.
    // The slot follows from the colour, not from the cell: this hit on (2, 1) fills slot 0, and
    // the next one, on (1, 2), fills slot 1.
    HitAndSettle({2, 1}, HitType::Match, C::Color2);
    EXPECT_EQ(MachineSlots(), (std::vector<bool>{true, false, false, false}));
    HitAndSettle({1, 2}, HitType::Match, C::Color2);
    EXPECT_EQ(MachineSlots(), (std::vector<bool>{true, true, false, false}));
    HitAndSettle({1, 1}, HitType::Match, C::Color5);
    EXPECT_EQ(MachineSlots(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Credited(), 3);
    // The effect shows at the filled slot's own cell, not at the cell that was hit. Slots run row
    // by row from the anchor, so slot 2 of a machine at (1, 1) is at (1, 2).
    EXPECT_EQ(services.Take("Effect_Colormachine"),
              (std::vector<std::string>{"Effect_Colormachine2 (1,1)", "Effect_Colormachine2 (2,1)", "Effect_Colormachine5 (1,2)"}));

    // A colour no open slot has is refused before it is queued.
    C other = C::Color1;
    while (other == machine.runColors[3] || other == C::Color2 || other == C::Color5) other = static_cast<C>(static_cast<int>(other) + 1);
    // The loop above passes over the drawn colour too: if slot 3 drew Color1, it steps over 2 and
    // stops at Color3. Hit is used without Settle, so a command that had been queued would still
    // be there to count.
    Hit({2, 2}, {7, 7}, HitType::Match, other);
    EXPECT_EQ(Queued({1, 1}), 0);
    EXPECT_EQ(area->GetElementCount(E::ColorMachine, C::None), 1);

    // The last slot's colour empties it: it leaves when that hit ends.
    HitAndSettle({2, 2}, HitType::Match, machine.runColors[3]);
    // The machine is gone from the vector, so the reference above must not be read from here on.
    EXPECT_TRUE(area->ColorMachines.colorMachines.empty());
    EXPECT_EQ(Credited(), 4);
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({". . .", ". . .", ". . ."}));
}

TEST_F(ColourCollectorsTest, AColourMachineStartsWithSlotsFromItsHpFilledAndABombFillsADrawnOpenSlot) {
    StageData level;
    level.ColorMachines.colorMachines.push_back(Machine({0, 0}, 2, {C::Color1, C::Color3, C::Color4, C::Color4}));
    Board(kEmpty, level);
    // Slots with an index of hp or more start filled: with hp 2 these are slots 2 and 3.
    EXPECT_EQ(MachineSlots(), (std::vector<bool>{false, false, true, true}));
    HitAndSettle({1, 1}, HitType::Bomb, C::Color6);  // a powerful hit's colour plays no part
    // The bomb draws slot 0 or slot 1, so the test checks how many are left open, 2 - 1 = 1, and
    // not which one.
    const int open = area->ColorMachines.colorMachines.at(0).GetCurrentHP();
    EXPECT_EQ(open, 1);
    HitAndSettle({0, 0}, HitType::Bomb);
    EXPECT_TRUE(area->ColorMachines.colorMachines.empty());
    // One record for each slot filled by a hit; the two that started filled add none.
    EXPECT_EQ(services.Take("collect").size(), 2u);
}

TEST_F(ColourCollectorsTest, WithItsGoalCompleteAFilledSlotPlaysItsEffectButCreditsNothing) {
    StageData level;
    level.ColorMachines.colorMachines.push_back(Machine({0, 0}, 4, {C::Color1, C::Color2, C::Color3, C::Color4}));
    Board(kEmpty, level);
    // A goal of 1 with 1 already credited, so it is complete before the first hit.
    area->CollectTargets[0] = testing::Goal(E::ColorMachine, C::None, 1, 1);
    HitAndSettle({0, 0}, HitType::Match, C::Color3);
    EXPECT_EQ(MachineSlots(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Credited(), 1);
    EXPECT_EQ(services.Take("Effect_"), (std::vector<std::string>{"Effect_Colormachine3 (0,1)"}));
}

TEST_F(ColourCollectorsTest, TheSameSeedGivesTheSameColoursOnEveryStart) {
    StageData level;
    level.ColorMachines.colorMachines.push_back(Machine({0, 0}, 4, {}));
    level.FourFlowers.fourFlowers.push_back(Flower({4, 4}, 4));
    std::vector<std::vector<int>> starts;
    for (int start = 0; start < 2; ++start) {
        // Each start uses up draws, so the seed has to be set again before every Board for the
        // second start to repeat the first.
        area->SetSeed(1234);
        Board(kEmpty, level);
        std::vector<int> colours;
        for (C c : area->ColorMachines.colorMachines.at(0).runColors) colours.push_back(static_cast<int>(c));
        for (const auto& [c, filled] : area->FourFlowers.fourFlowers.at(0).hitColors) colours.push_back(static_cast<int>(c));
        starts.push_back(colours);
    }
    EXPECT_EQ(starts[0], starts[1]);
    // Four machine slots, all drawn because the level lists no colours, and four flower colours.
    // Without this check two empty lists would also pass as equal.
    EXPECT_EQ(starts[0].size(), 8u);
}

TEST_F(ColourCollectorsTest, AFourFlowerHoldsFourColoursAndLeavesWhenTheOpenOnesAreFilled) {
    StageData level;
    level.FourFlowers.fourFlowers.push_back(Flower({2, 2}, 2));
    Board(kEmpty, level);
    Goal(0, E::FourFlower, 2);
    const auto& flower = area->FourFlowers.fourFlowers.at(0);
    // An ASSERT, since the lines below index all four entries and must not run on a shorter list.
    ASSERT_EQ(flower.hitColors.size(), 4u);
    std::vector<C> drawn;
    for (const auto& [c, filled] : flower.hitColors) drawn.push_back(c);
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [&](C c) { return std::count(drawn.begin(), drawn.end(), c) == 1; }))
        << "four different colours";
    // With hp 2, the first 4 - 2 = 2 slots start filled. This is the other end from a colour
    // machine, which fills from index hp upwards.
    EXPECT_TRUE(flower.hitColors[0].second && flower.hitColors[1].second) << "the first two drawn start filled";
    EXPECT_FALSE(flower.hitColors[2].second || flower.hitColors[3].second);
    EXPECT_EQ(area->GetElementCount(E::FourFlower, C::None), 2);

    // Copies, because both colours are still needed for the expected flights after the flower and
    // its list are gone.
    const C third = flower.hitColors[2].first;
    const C fourth = flower.hitColors[3].first;
    Hit({2, 2}, {8, 8}, HitType::Match, drawn[0]);  // already filled: refused
    EXPECT_EQ(Queued({2, 2}), 0);
    HitAndSettle({2, 2}, HitType::Match, third);
    HitAndSettle({2, 2}, HitType::Match, fourth);
    EXPECT_TRUE(area->FourFlowers.fourFlowers.empty());
    EXPECT_EQ(Credited(), 2);
    EXPECT_EQ(services.Take("fly"), (std::vector<std::string>{"fly flower" + std::to_string(static_cast<int>(third)) + " (2,2)",
                                                              "fly flower" + std::to_string(static_cast<int>(fourth)) + " (2,2)"}));
    EXPECT_EQ(Picture(*area, Layer::Cell, 6, 6), Cells(kEmpty)) << "the flower's cell is free";
}

// A board of three colours cannot give a flower four different ones: it gets none, takes no
// coloured hit and counts nothing; a powerful hit clears it.
TEST_F(ColourCollectorsTest, AFourFlowerOnABoardOfFewerThanFourColoursHasNoColours) {
    StageData level;
    level.FourFlowers.fourFlowers.push_back(Flower({1, 1}, 4));
    // The last argument is the number of colours on the board, one too few for a flower.
    Board(kEmpty, level, false, 3);
    Goal(0, E::FourFlower, 1);
    EXPECT_TRUE(area->FourFlowers.fourFlowers.at(0).hitColors.empty());
    // The count comes from the open colour slots and not from hp, so a flower with hp 4 but no
    // colours counts 0.
    EXPECT_EQ(area->GetElementCount(E::FourFlower, C::None), 0);
    Hit({1, 1}, {0, 0}, HitType::Match, C::Color1);
    EXPECT_EQ(Queued({1, 1}), 0);
    HitAndSettle({1, 1}, HitType::Bomb);
    EXPECT_TRUE(area->FourFlowers.fourFlowers.empty());
    EXPECT_EQ(Credited(), 0);
}

TEST_F(ColourCollectorsTest, APaletteFillsTheSlotOfItsColourAndCreditsOnceWhenComplete) {
    StageData level;
    // Only four flags are given; the fifth slot, colour 5, is added open when the level starts.
    level.Palettes.palettes.push_back(PaletteAt({3, 3}, {true, false, true, true}));  // colours 2 and 5 open
    Board(kEmpty, level);
    Goal(0, E::Palette, 1);
    HitAndSettle({3, 3}, HitType::Match, C::Color3);  // already filled
    HitAndSettle({3, 3}, HitType::Match, C::Color6);  // no slot for colour 6
    // Two slots are still open, so neither hit changed anything.
    EXPECT_EQ(area->Palettes.palettes.at(0).GetCurrentHP(), 2);
    HitAndSettle({3, 3}, HitType::Match, C::Color2);
    EXPECT_EQ(area->Palettes.palettes.at(0).hitColors, (std::vector<bool>{true, true, true, true, false}));
    // Colour 5 is the only open slot, so the draw has one possible result and the test needs no
    // seed.
    HitAndSettle({3, 3}, HitType::Bomb, C::Color1);  // a bomb fills the drawn open colour: 5
    EXPECT_TRUE(area->Palettes.palettes.empty());
    // The palette counts as one unit when it is complete, although two hits filled slots.
    EXPECT_EQ(Credited(), 1);
    EXPECT_TRUE(services.Take("clip Palette_Hide").empty()) << "with a goal it flies there instead";
}

TEST_F(ColourCollectorsTest, ACompletePaletteLeavesAtItsFirstHitAndWithoutAGoalPlaysItsHideAnimation) {
    StageData level;
    level.Palettes.palettes.push_back(PaletteAt({0, 0}, {true, true, true, true, true}));
    Board(kEmpty, level);
    // Colour 4 is already filled, and on an unfinished palette such a hit changes nothing. With no
    // slot left open, the same hit removes the palette.
    HitAndSettle({0, 0}, HitType::Match, C::Color4);
    EXPECT_TRUE(area->Palettes.palettes.empty());
    EXPECT_EQ(services.Take("clip Palette_Hide"), (std::vector<std::string>{"clip Palette_Hide (0,0)"}));
    EXPECT_EQ(Picture(*area, Layer::Cell, 6, 6), Cells(kEmpty)) << "the palette's cell is free";
}

}  // namespace
}  // namespace tovanest
