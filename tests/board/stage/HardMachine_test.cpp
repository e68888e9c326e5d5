/*
 * Checks the 2x2 machine record and its list by calling them directly on a bare board, with no
 * game logic or clock running. A test puts records in the board's list, lets InitData write their
 * footprints into the cells, then plays a hit as an EatBlockStart followed by an EatBlockEnd. The
 * start takes the hit and reports to the services, while the end removes a record that has run out
 * and empties its cells. Results are read from three places: the record's hp, the raw cell slots
 * drawn by Slots, and the calls that the recording services wrote down as text.
 */
#include "board/stage/HardMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/stage/StageData.h"
#include "board/stage/ObstacleHitServices.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "tests/support/BoardPicture.h"

namespace tovanest {
namespace {

using stage::HardMachine;
using stage::ListHardMachine;

// Records every call a record makes of the game, one line each, in order.
class RecordingServices : public stage::ObstacleHitServices {
public:
    std::vector<std::string> calls;
    // The default of -1 stands for no goal slot; a test that wants the goal reported on a break
    // sets a slot number first.
    int goalSlot = -1;

    // The colour is not recorded, and the delay is cut to a whole number, so a delay of -1 reads
    // "d-1" but -0.5 would read "d0".
    bool AddCollect(int x, int y, GameElements element, TBlockColor, float delay) override {
        calls.push_back("collect " + Cell(x, y) + " e" + std::to_string(static_cast<int>(element)) + " d" +
                        std::to_string(static_cast<int>(delay)));
        return true;
    }
    // Gives the same slot for whatever element and colour is asked, so no goal has to be set up on
    // the board.
    int GetCollectTargetIndex(GameElements, TBlockColor) override { return goalSlot; }
    void OnAddCollectEnd(int slot) override { calls.push_back("collectEnd " + std::to_string(slot)); }
    void RefreshCollectTarget(int slot, bool animate) override {
        calls.push_back("refreshGoal " + std::to_string(slot) + (animate ? " anim" : ""));
    }
    void ProcessGridSprites(int x, int y) override { calls.push_back("sprites " + Cell(x, y)); }
    void PlayBoardEffect(const std::string& name, int x, int y, int w, int h) override {
        calls.push_back("effect " + name + " " + Cell(x, y) + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    void PlayCellAnimation(int x, int y, const std::string& name) override {
        calls.push_back("anim " + name + " " + Cell(x, y));
    }
    void PlaySound(const std::string& name) override { calls.push_back("sound " + name); }

    // Hands over the lines and leaves the list empty, so the next check sees only what was called
    // since this one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

private:
    static std::string Cell(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

// A board whose defined cells are drawn as a literal grid: '#' a hole, anything else a cell.
class HardMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setCapture(true);
        platform::Log::clear();
        // The board is built without loading a stage, so the element-to-layer table is filled here
        // from the game rules; Slots picks the layer it reads by element.
        for (int e = 0; e < GameArea::ElementCount; ++e)
            area.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
        Board({"......",
               "......",
               "......",
               "......",
               "......"});
    }
    // Capture is a static switch shared by the whole test program, so it is turned off again for
    // the tests that follow.
    void TearDown() override { platform::Log::setCapture(false); }

    void Board(const std::vector<std::string>& rows) {
        // Cells are dropped over the full board first, so a second call replaces the earlier
        // drawing, and whatever lies outside the drawn rows has no cell at all.
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.GridDatas[x][y].reset();
        // The row is y and the character is x, so rows[0][4] is cell (4, 0). The drawing must fit
        // within Width and Height, as nothing here checks it.
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#')
                    area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
    }

    // The HardMachine slots of the top-left 6x5 cells: '#' a hole, '.' an empty slot, else its hp.
    std::vector<std::string> Slots() const {
        std::vector<std::string> rows;
        // Reads the stored slot and not the record, which is how a test can tell a cell's mark
        // from the machine's own hits left.
        const int layer = area.GetElementLayerIndex(GameElements::HardMachine);
        for (int y = 0; y < 5; ++y) {
            std::string row;
            for (int x = 0; x < 6; ++x) {
                const auto& cell = area.GridDatas[x][y];
                if (!cell) { row += '#'; continue; }
                const auto& slot = cell->Grids[static_cast<std::size_t>(layer)];
                // Adding to '0' gives a readable digit only for 0 to 9. InitData stores 1 in the
                // slot whatever the machine's hp is, so a standing machine is drawn with 1s.
                row += slot.element == GameElements::HardMachine ? static_cast<char>('0' + slot.hp) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    static HardMachine Machine(int x, int y, int hp) {
        HardMachine m;
        m.point = Position(x, y);
        m.hp = hp;
        return m;
    }

    // googletest builds a new fixture for each test, so neither records nor recorded calls carry
    // over from one test to the next.
    GameArea area;
    RecordingServices services;
};

TEST_F(HardMachineTest, NewRecordHasTheElementMaximumAndCoversItsTwoByTwo) {
    HardMachine m;
    EXPECT_EQ(m.point, Position(0, 0));
    EXPECT_EQ(m.hp, GameRule::GetElementMaxHp(GameElements::HardMachine));
    EXPECT_EQ(m.hp, 5);
    m.point = Position(3, 2);
    struct Case { int x, y; bool covered; };
    // With the anchor at (3, 2) the footprint is x 3 to 4 and y 2 to 3. The refused cells lie one
    // step outside it on the left, right, top, bottom and the far diagonal.
    for (const Case& c : {Case{3, 2, true}, Case{4, 2, true}, Case{3, 3, true}, Case{4, 3, true}, Case{2, 2, false},
                          Case{5, 2, false}, Case{3, 1, false}, Case{3, 4, false}, Case{5, 4, false}})
        EXPECT_EQ(m.InRange(c.x, c.y), c.covered) << c.x << "," << c.y;
}

TEST_F(HardMachineTest, LevelFileStoresAnchorAndHitsAndAMissingHpIsTheMaximum) {
    auto data = StageData::FromJson(
        R"({"HardMachines":{"hardMachines":[{"point":{"x":4,"y":6},"hp":2},{"point":{"x":1,"y":0}}]}})");
    ASSERT_NE(data, nullptr);
    const auto& list = data->HardMachines.hardMachines;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].point, Position(4, 6));
    EXPECT_EQ(list[0].hp, 2);
    EXPECT_EQ(list[1].point, Position(1, 0));
    EXPECT_EQ(list[1].hp, 5);
    // Parses the written text again as plain JSON, so the field names and nesting are checked
    // apart from the level reader.
    auto doc = platform::json::parse(data->ToJson());
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["HardMachines"]["hardMachines"][0]["point"]["x"], 4);
    EXPECT_EQ((*doc)["HardMachines"]["hardMachines"][0]["hp"], 2);
}

TEST_F(HardMachineTest, InitDataWritesEveryFootprintAndTheFirstRecordAnswersForSharedCells) {
    // The second record covers x 3 to 4 and y 2 to 3, the third x 4 to 5 and y 3 to 4, so they
    // share just (4, 3). Their hp differ so that the answer shows which record was found.
    area.HardMachines.hardMachines = {Machine(0, 0, 5), Machine(3, 2, 2), Machine(4, 3, 4)};
    area.HardMachines.InitData(area);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"11....",
                                                 "11....",
                                                 "...11.",
                                                 "...111",
                                                 "....11"}));
    // Each cell shows the hits left of the first record covering it: (4, 3) is the second's.
    EXPECT_EQ(testing::Picture(area, testing::Layer::Cell, 5, 6), testing::Cells({/*    0  1  2 3  4  5 */
                                                                                  /*0*/ "A5 A5 . .  .  .",
                                                                                  /*1*/ "A5 A5 . .  .  .",
                                                                                  /*2*/ ".  .  . A2 A2 .",
                                                                                  /*3*/ ".  .  . A2 A2 A4",
                                                                                  /*4*/ ".  .  . .  A4 A4"}));
    ASSERT_NE(area.HardMachines.GetBlock(4, 3), nullptr);
    EXPECT_EQ(area.HardMachines.GetBlock(4, 3)->hp, 2);  // shared with the third: the second wins
    EXPECT_EQ(area.HardMachines.GetBlock(5, 4)->hp, 4);
    EXPECT_EQ(area.HardMachines.GetBlock(2, 2), nullptr);
}

TEST_F(HardMachineTest, BoardCopyIsHitWithoutTouchingTheLoadedLevel) {
    ListHardMachine loaded;
    loaded.hardMachines = {Machine(1, 1, 1)};
    // The assignment must copy the records themselves. If the two lists shared them, the hit below
    // would wear down the loaded level too, and a replay would start with a damaged machine.
    area.HardMachines = loaded;
    area.HardMachines.InitData(area);
    area.HardMachines.EatBlockStart(area, services, 2, 2, HitType::Bomb);
    // The start was aimed at (2, 2) and the end at (1, 1); both find the same record, because any
    // covered cell leads to it.
    area.HardMachines.EatBlockEnd(area, services, 1, 1);
    EXPECT_TRUE(area.HardMachines.hardMachines.empty());
    ASSERT_EQ(loaded.hardMachines.size(), 1u);
    EXPECT_EQ(loaded.hardMachines[0].hp, 1);
}

// Five hits on a full machine: what each hit's start plays, and where the credit falls.
TEST_F(HardMachineTest, FiveHitsBreakAFullMachineWithTheirEffectsInOrder) {
    // With a slot set, the breaking hit is expected to end the collect and refresh the goal for
    // slot 2.
    services.goalSlot = 2;
    area.HardMachines.hardMachines = {Machine(1, 1, 5)};
    area.HardMachines.InitData(area);
    // The number in an effect's name is the hp before the hit: the first hit finds 5 and plays
    // Effect_HardMachine5, the last finds 1. The door effects come only at 5 and 2. The credit
    // belongs to the last start and precedes its effects.
    const std::vector<std::vector<std::string>> starts{
        {"effect Effect_HardMachine5 1,1 2x2", "anim Ani_HardMachine5 1,1", "effect Effect_HardMachineDoor5 1,1 2x2",
         "sound sound_hardmachine_hit"},
        {"effect Effect_HardMachine4 1,1 2x2", "anim Ani_HardMachine4 1,1", "sound sound_hardmachine_hit2"},
        {"effect Effect_HardMachine3 1,1 2x2", "anim Ani_HardMachine3 1,1", "sound sound_hardmachine_hit2"},
        {"effect Effect_HardMachine2 1,1 2x2", "anim Ani_HardMachine2 1,1", "effect Effect_HardMachineDoor2 1,1 2x2",
         "sound sound_hardmachine_hit2"},
        {"collect 1,1 e17 d-1", "effect Effect_HardMachine1 1,1 2x2", "sound sound_hardmachine_break", "collectEnd 2",
         "refreshGoal 2 anim", "sound sound_hardmachine_hit2", "sprites 1,1"},
    };
    // Each hit is aimed at a different cell of the footprint; the container finds the record.
    const Position aims[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {2, 2}};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        area.HardMachines.EatBlockStart(area, services, aims[i].x, aims[i].y, HitType::LineBomb);
        EXPECT_EQ(services.Take(), starts[i]);
        // Counts down from 4 at i = 0 to 0 at i = 4. The record can still be found at 0, since
        // removal waits for the end of the hit.
        EXPECT_EQ(area.HardMachines.GetBlock(1, 1)->hp, static_cast<int>(4 - i));
        area.HardMachines.EatBlockEnd(area, services, aims[i].x, aims[i].y);
        if (i + 1 < starts.size()) {
            EXPECT_TRUE(services.Take().empty());  // a standing machine is not touched by the end
            EXPECT_EQ(Slots()[1], ".11...");
        }
    }
    EXPECT_TRUE(area.HardMachines.hardMachines.empty());
    EXPECT_EQ(Slots(), (std::vector<std::string>{"......", "......", "......", "......", "......"}));
}

TEST_F(HardMachineTest, BreakingStartMarksTheAnchorAndTheEndEmptiesAllFourCells) {
    area.HardMachines.hardMachines = {Machine(2, 1, 1)};
    area.HardMachines.InitData(area);
    // The hit lands on the far corner (3, 2), yet the 0 is written to the anchor (2, 1). The other
    // three cells keep their 1 until the end.
    area.HardMachines.EatBlockStart(area, services, 3, 2, HitType::Item);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"......", "..01..", "..11..", "......", "......"}));
    // A second hit that starts before the breaking hit ends changes and credits nothing.
    services.Take();
    // The record is still listed with hp 0, so the start has to refuse it; otherwise hp would drop
    // to -1 and the goal would be credited twice.
    area.HardMachines.EatBlockStart(area, services, 2, 1, HitType::Bomb);
    EXPECT_TRUE(services.Take().empty());
    EXPECT_EQ(area.HardMachines.GetBlock(2, 1)->hp, 0);
    area.HardMachines.EatBlockEnd(area, services, 2, 1);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"......", "......", "......", "......", "......"}));
    EXPECT_TRUE(area.HardMachines.hardMachines.empty());
    // The end of the second hit then finds no record.
    area.HardMachines.EatBlockEnd(area, services, 2, 1);
    EXPECT_TRUE(services.Take().empty());
}

// The goal slot stays at -1 here. The collect is still called, but no slot may be ended with that
// index.
TEST_F(HardMachineTest, WithoutAGoalSlotTheBreakOnlyCounts) {
    area.HardMachines.hardMachines = {Machine(0, 0, 1)};
    area.HardMachines.InitData(area);
    area.HardMachines.EatBlockStart(area, services, 0, 0, HitType::FlyBomb);
    const auto calls = services.Take();
    EXPECT_EQ(calls.front(), "collect 0,0 e17 d-1");
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    for (const auto& call : calls) EXPECT_EQ(call.rfind("collectEnd", 0), std::string::npos) << call;
}

TEST_F(HardMachineTest, EmptyContainerAndUncoveredCellsChangeNothing) {
    EXPECT_EQ(area.HardMachines.GetBlock(0, 0), nullptr);
    EXPECT_FALSE(area.HardMachines.InRange(0, 0));
    // The list is still empty, so these three calls must find no record and simply return.
    area.HardMachines.EatBlockStart(area, services, 0, 0, HitType::Bomb);
    area.HardMachines.EatBlockEnd(area, services, 0, 0);
    area.HardMachines.DestroyBlock(area, 0, 0);
    area.HardMachines.hardMachines = {Machine(0, 0, 3)};
    area.HardMachines.InitData(area);
    // The machine covers x 0 to 1, so (2, 0) is the first column outside it and the hit must be
    // ignored.
    area.HardMachines.EatBlockStart(area, services, 2, 0, HitType::Bomb);
    EXPECT_TRUE(services.Take().empty());
    EXPECT_EQ(area.HardMachines.GetBlock(1, 1)->hp, 3);
}

TEST_F(HardMachineTest, SetDataRefusesHolesTheBoardEdgeAndOverlaps) {
    Board({"....#.",
           "......",
           "......",
           "......",
           "......"});
    // This standing machine covers x 0 to 1 and y 2 to 3. Placing at (1, 3) would share a cell
    // with it, while (2, 2) only touches its side.
    area.HardMachines.hardMachines = {Machine(0, 2, 5)};
    struct Case { const char* name; int x, y; bool placed; };
    // The hole case fails through its second column: an anchor at (3, 0) also needs (4, 0). A
    // negative anchor has to be refused before it is used as an array index.
    for (const Case& c : {Case{"free", 0, 0, true}, Case{"over a hole", 3, 0, false}, Case{"overlapping", 1, 3, false},
                          Case{"beside", 2, 2, true}, Case{"past the right edge", 8, 0, false},
                          Case{"past the bottom", 0, 10, false}, Case{"negative", -1, 0, false}}) {
        // Starts from a point and hp that no case asks for, so a refused placement that had
        // changed either value would show.
        HardMachine m = Machine(7, 7, 2);
        EXPECT_EQ(m.SetData(area, c.x, c.y, 3), c.placed) << c.name;
        EXPECT_EQ(m.point, c.placed ? Position(c.x, c.y) : Position(7, 7)) << c.name;
        EXPECT_EQ(m.hp, c.placed ? 3 : 2) << c.name;
    }
}

TEST_F(HardMachineTest, EditorAddsAndRemovesMachines) {
    // No InitData is called in this test: AddBlock writes the four cells itself and asks for a
    // sprite refresh at the anchor only.
    area.HardMachines.AddBlock(area, services, Machine(1, 0, 4));
    area.HardMachines.AddBlock(area, services, Machine(3, 2, 2));
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"sprites 1,0", "sprites 3,2"}));
    EXPECT_EQ(Slots(), (std::vector<std::string>{".11...", ".11...", "...11.", "...11.", "......"}));
    // Cell (2, 1) is the far corner of the machine at (1, 0), so removal works from a covered cell
    // that is not the anchor.
    area.HardMachines.DestroyBlock(area, 2, 1);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"......", "......", "...11.", "...11.", "......"}));
    ASSERT_EQ(area.HardMachines.hardMachines.size(), 1u);
    EXPECT_EQ(area.HardMachines.hardMachines[0].point, Position(3, 2));
    area.HardMachines.ClearBlocks();
    EXPECT_TRUE(area.HardMachines.hardMachines.empty());
    EXPECT_EQ(Slots()[2], "...11.");  // clearing the list leaves the cells alone
}

}  // namespace
}  // namespace tovanest
