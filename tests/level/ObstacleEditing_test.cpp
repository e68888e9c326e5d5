// The level editor's operations on the obstacle records of a board: a placement is refused off
// the board's cells and over an obstacle of its own kind, an added record writes its cells, and a
// destroyed one empties them and leaves its list.
#include <gtest/gtest.h>

#include <functional>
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
using testing::Picture;
using testing::Rows;

// Four columns and three rows: (4, y) and below are off the board.
const std::vector<std::string_view> kBoard = {". . . .", ". . . .", ". . . ."};

// One obstacle kind in the table: how to place, destroy and count it, and what the board must show
// in between. The callbacks hide that the kinds take different SetData arguments and keep their
// records in differently named lists, so one test body serves them all.
struct EditCase {
    const char* name;
    E element;
    // Places a record at (x, y) when SetData agrees, and adds it to the board; answers SetData.
    std::function<bool(GameArea&, stage::ObstacleHitServices&, int, int)> place;
    // Removes the record at the given cell; some kinds' DestroyBlock takes no services, and their
    // lambdas leave that parameter unnamed.
    std::function<void(GameArea&, stage::ObstacleHitServices&, int, int)> destroy;
    // Reads the kind's own record list, which shows whether a record was really added or removed,
    // apart from what the cells hold.
    std::function<std::size_t(const GameArea&)> count;
    std::vector<std::string_view> placed;  // the kind's slots after placing at (1, 1)
    std::vector<std::string_view> picture;  // and the cell layer's picture
};

// Shared placing step. Record has to be named by the caller, as no argument carries it; List and
// Set are deduced. Set calls the record's SetData with the kind's own extra arguments and returns
// its answer.
template<class Record, class List, class Set>
bool PlaceWith(GameArea& area, stage::ObstacleHitServices& services, List& list, int x, int y, Set set) {
    Record record;
    // A refused record never reaches the list, so a failed placement leaves the count as it was.
    if (!set(record, area, x, y)) return false;
    list.AddBlock(area, services, record);
    return true;
}

// Built once on first use and kept for the whole run. The string views in it point at literals, so
// they stay valid as long as the table does.
const std::vector<EditCase>& Cases() {
    static const std::vector<EditCase> cases = {
        {"band tape", E::BandTape,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             return PlaceWith<stage::BandTape>(a, s, a.BandTapes, x, y, [](auto& r, auto& area, int cx, int cy) {
                 // The length counts the cells beyond the head: 2 to the right of (1, 1) takes (1,
                 // 1), (2, 1) and (3, 1), ending in the board's last column.
                 return r.SetData(area, cx, cy, 2, TDirection::EDir_Right);
             });
         },
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) { a.BandTapes.DestroyBlock(a, s, x, y); },
         [](const GameArea& a) { return a.BandTapes.bandTypes.size(); },
         {". . . .", ". 1 1 1", ". . . ."},
         {". . . .", ". T> T= T=", ". . . ."}},
        {"hard pipe", E::HardPipe,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             return PlaceWith<stage::HardPipe>(a, s, a.HardPipes, x, y, [](auto& r, auto& area, int cx, int cy) {
                 // Length 1 upwards takes (1, 1) and (1, 0), so the strip reaches the top row.
                 return r.SetData(area, cx, cy, 1, TDirection::EDir_Up);
             });
         },
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) { a.HardPipes.DestroyBlock(a, s, x, y); },
         [](const GameArea& a) { return a.HardPipes.hardPipes.size(); },
         {". 1 . .", ". 1 . .", ". . . ."},
         {". I= . .", ". I^ . .", ". . . ."}},
        {"grow grass", E::GrowGrass,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             return PlaceWith<stage::GrowGrass>(a, s, a.GrowGrasses, x, y, [](auto& r, auto& area, int cx, int cy) {
                 // Downwards, y grows: the second cell is (1, 2), in the board's last row.
                 return r.SetData(area, cx, cy, 1, TDirection::EDir_Down);
             });
         },
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) { a.GrowGrasses.DestroyBlock(a, s, x, y); },
         [](const GameArea& a) { return a.GrowGrasses.growGrasses.size(); },
         {". . . .", ". 1 . .", ". 1 . ."},
         {". . . .", ". Rv . .", ". R= . ."}},
        {"bowling box", E::BowlingBox,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             // A box is placed by its top left cell and takes two by two, here (1, 1) to (2, 2).
             // The slots hold 1 while the picture shows the 7 given to SetData.
             return PlaceWith<stage::BowlingBox>(a, s, a.Bowlings, x, y,
                                                 [](auto& r, auto& area, int cx, int cy) { return r.SetData(area, cx, cy, 7); });
         },
         [](GameArea& a, stage::ObstacleHitServices&, int x, int y) { a.Bowlings.DestroyBlock(a, x, y); },
         [](const GameArea& a) { return a.Bowlings.Bowlings.size(); },
         {". . . .", ". 1 1 .", ". 1 1 ."},
         {". . . .", ". b7 b7 .", ". b7 b7 ."}},
        {"juice box", E::JuiceBox,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             // Slots prints hp modulo 10, so a 10 stored in the slots would appear as 0; the
             // expected 1 beside J10 tells the slot's hp from the record's number.
             return PlaceWith<stage::JuiceBox>(a, s, a.JuiceBoxs, x, y,
                                               [](auto& r, auto& area, int cx, int cy) { return r.SetData(area, cx, cy, 10); });
         },
         [](GameArea& a, stage::ObstacleHitServices&, int x, int y) { a.JuiceBoxs.DestroyBlock(a, x, y); },
         [](const GameArea& a) { return a.JuiceBoxs.juiceBoxs.size(); },
         {". . . .", ". 1 1 .", ". 1 1 ."},
         {". . . .", ". J10 J10 .", ". J10 J10 ."}},
        {"machine", E::Machine,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             return PlaceWith<stage::Machine>(a, s, a.Machines, x, y,
                                              [](auto& r, auto& area, int cx, int cy) { return r.SetData(area, cx, cy, 4); });
         },
         [](GameArea& a, stage::ObstacleHitServices&, int x, int y) { a.Machines.DestroyBlock(a, x, y); },
         [](const GameArea& a) { return a.Machines.machines.size(); },
         {". . . .", ". 1 1 .", ". 1 1 ."},
         {". . . .", ". M4 M4 .", ". M4 M4 ."}},
        {"ice box", E::IceBox,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             return PlaceWith<stage::IceBox>(a, s, a.IceBoxes, x, y,
                                             [](auto& r, auto& area, int cx, int cy) { return r.SetData(area, cx, cy, 5); });
         },
         [](GameArea& a, stage::ObstacleHitServices&, int x, int y) { a.IceBoxes.DestroyBlock(a, x, y); },
         [](const GameArea& a) { return a.IceBoxes.IceBoxs.size(); },
         {". . . .", ". 1 1 .", ". 1 1 ."},
         {". . . .", ". X5 X5 .", ". X5 X5 ."}},
        {"colour machine", E::ColorMachine,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             return PlaceWith<stage::ColorMachine>(a, s, a.ColorMachines, x, y, [](auto& r, auto& area, int cx, int cy) {
                 // This kind also takes a list of colours, here a single one.
                 return r.SetData(area, cx, cy, 4, {TBlockColor::Color1});
             });
         },
         [](GameArea& a, stage::ObstacleHitServices&, int x, int y) { a.ColorMachines.DestroyBlock(a, x, y); },
         [](const GameArea& a) { return a.ColorMachines.colorMachines.size(); },
         {". . . .", ". 1 1 .", ". 1 1 ."},
         {". . . .", ". C1 C1 .", ". C1 C1 ."}},
        {"palette", E::Palette,
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) {
             return PlaceWith<stage::Palette>(a, s, a.Palettes, x, y,
                                              [](auto& r, auto& area, int cx, int cy) { return r.SetData(area, cx, cy); });
         },
         [](GameArea& a, stage::ObstacleHitServices& s, int x, int y) { a.Palettes.DestroyBlock(a, s, x, y); },
         [](const GameArea& a) { return a.Palettes.palettes.size(); },
         {". . . .", ". 1 . .", ". . . ."},
         {". . . .", ". P1 . .", ". . . ."}},
    };
    return cases;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ObstacleEditingTest : public testing::ObstacleHitTest {};

// Takes each kind through the same order: refused off the board, placed, refused on top of itself,
// destroyed. The order matters, since the second refusal and the destruction both need the record
// placed before them.
TEST_F(ObstacleEditingTest, PlacementsAreRefusedOffTheBoardAndOverTheirOwnKind) {
    for (const EditCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Paints the board anew with a level that has no records, so the counts below start from
        // zero for each kind.
        Board(kBoard, StageData{});
        // The board's columns are 0 to 3, so x = 4 is the first one past its right edge.
        EXPECT_FALSE(c.place(*area, services, 4, 0)) << "off the board";
        // Fatal, because the remaining checks of the case mean nothing without a placed record; a
        // failure also ends the loop for the later kinds.
        ASSERT_TRUE(c.place(*area, services, 1, 1));
        EXPECT_EQ(Slots(c.element, 3, 4), Rows(c.placed));
        EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells(c.picture));
        EXPECT_FALSE(c.place(*area, services, 1, 1)) << "over its own kind";
        // Still one: neither refused placement added a record.
        EXPECT_EQ(c.count(*area), 1u);

        c.destroy(*area, services, 1, 1);
        EXPECT_EQ(c.count(*area), 0u);
        EXPECT_FALSE(area->HasGridElement(1, 1, c.element));
    }
}

TEST_F(ObstacleEditingTest, AFourFlowerNeedsFourColoursAndAnotherHpToReplaceOne) {
    // The last argument sets the board's colour count; false leaves the columns without refill
    // rules.
    Board(kBoard, StageData{}, false, 3);
    stage::FourFlower flower;
    EXPECT_FALSE(flower.SetData(*area, 0, 0, 4)) << "three colours";
    // A new board with five colours; the flower refused above was never added, so this one starts
    // without any.
    Board(kBoard, StageData{}, false, 5);
    ASSERT_TRUE(flower.SetData(*area, 0, 0, 4));
    area->FourFlowers.AddBlock(*area, services, flower);
    EXPECT_FALSE(flower.SetData(*area, 0, 0, 4)) << "the same hp on the same cell";
    // Unlike the kinds in the table, a flower may be set over its own kind when the hp differs: 2
    // is accepted where 4 was just refused.
    ASSERT_TRUE(flower.SetData(*area, 0, 0, 2));
    area->FourFlowers.AddBlock(*area, services, flower);
    // Fatal, so that the element read below exists.
    ASSERT_EQ(area->FourFlowers.fourFlowers.size(), 1u) << "it replaces the flower on its cell";
    // The hp tells which record survived: 2 is the new flower's, 4 would be the old one's.
    EXPECT_EQ(area->FourFlowers.fourFlowers[0].GetCurrentHP(), 2);
    area->FourFlowers.DestroyBlock(*area, services, 0, 0);
    EXPECT_TRUE(area->FourFlowers.fourFlowers.empty());
    // The cell layer is back to the painted board, so neither the first flower nor its replacement
    // left anything behind.
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells(kBoard));
}

}  // namespace
}  // namespace tovanest
