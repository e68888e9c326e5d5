/*
 * Checks how a stage record starts out, is read from JSON, is written back, and answers questions
 * about its cells, flags and goals. Text comes from the level builder or from literals and passes
 * through FromJson into a StageData, whose fields are compared directly or after another trip
 * through ToJson. The expected member names, list lengths and index orders together pin the stored
 * level format, so a change to the reader or writer that breaks existing levels shows up here. The
 * tests build their own records and share only GlobalVars::CurStageNum, which the parameterless
 * constructor reads.
 */
#include "board/stage/StageData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Document.h"
#include "player/GlobalVars.h"
#include "tests/level/LevelBuilder.h"

namespace tovanest {
namespace {

using testing::LevelBuilder;
using Value = platform::json::Value;

// Leaves out StageNum, TotalStep and ColorCount, so the same check fits a new record and one read
// from a partial file. The size assertions come before the loops because a loop over an empty list
// would pass without checking anything. A failed ASSERT here leaves only this helper; the calling
// test carries on.
void ExpectDefaults(const StageData& d) {
    EXPECT_FALSE(d.useIntervalDrop);
    EXPECT_TRUE(d.dropData.target.empty());
    ASSERT_EQ(d.dropCount.size(), 7u);
    for (const auto& budget : d.dropCount) {
        EXPECT_EQ(budget.element, GameElements::None);
        EXPECT_EQ(budget.totalCount, 0);
    }
    ASSERT_EQ(d.CollectTargets.size(), 4u);
    for (const auto& goal : d.CollectTargets) {
        EXPECT_EQ(goal.target, GameElements::None);
        EXPECT_EQ(goal.targetNum, 0);
        EXPECT_FALSE(goal.IsFinished());
    }
    // The 62 zeros match the MaxGameElementCount checked below, so a new element kind has to
    // change both lists, that constant and these numbers together.
    EXPECT_EQ(d.ElementLayerIndex, std::vector<int>(62, 0));
    EXPECT_EQ(d.ElementFlyBombScore, std::vector<int>(62, 0));
    EXPECT_TRUE(d.ColorWeight.target.empty());
    EXPECT_TRUE(d.GridSettings.empty());
    EXPECT_EQ(d.Datas.row, 9);
    EXPECT_EQ(d.Datas.col, 11);
    // The default grid has its full 9 by 11 size but no slots in its cells, so all 99 positions
    // read as holes until a level paints them.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 11; ++y) EXPECT_FALSE(d.HasCell(x, y));
    EXPECT_TRUE(d.Machines.machines.empty());
    EXPECT_TRUE(d.Curtains.curtains.empty());
    EXPECT_TRUE(d.BlueBaskets.target.empty());
    EXPECT_TRUE(d.Crucibles.target.empty());
    EXPECT_TRUE(d.moleBox.moleBox.empty());
    EXPECT_TRUE(d.GlassBoxes.empty());
    EXPECT_EQ(d.MaxLayerCount, 11);
    EXPECT_EQ(d.MaxGameElementCount, 62);
    EXPECT_EQ(d.MaxGridFlagCount, 5);
}

TEST(StageDataTest, NewRecordAndPartialFileHoldTheDefaults) {
    ExpectDefaults(StageData(7));
    EXPECT_EQ(StageData(7).StageNum, 7);

    // Must be set before both the parameterless constructor and FromJson run, since both take
    // their stage number from it. It goes to 0 at the end so that 12 does not carry over into
    // other tests in the same process.
    GlobalVars::CurStageNum = 12;
    EXPECT_EQ(StageData().StageNum, 12);

    // Two known members are given, one is unknown and the rest are absent. The unknown one is
    // skipped without failing the read, and the absent ones keep the values the record was
    // constructed with.
    auto partial = StageData::FromJson(R"({"TotalStep":25,"ColorCount":4,"Unknown":[1,2]})");
    ASSERT_NE(partial, nullptr);
    ExpectDefaults(*partial);
    EXPECT_EQ(partial->TotalStep, 25);
    EXPECT_EQ(partial->ColorCount, 4);
    EXPECT_EQ(partial->StageNum, 12);  // the reader starts from the parameterless record
    GlobalVars::CurStageNum = 0;
}

TEST(StageDataTest, TextThatIsNoObjectGivesNothing) {
    // The four texts fail in different ways: nothing at all, valid JSON whose root is an array, an
    // object cut off after a name, and text that is not JSON. The caller sees the same result for
    // each, a null record and a filled error message.
    for (const char* text : {"", "[1,2]", "{\"TotalStep\":", "not json"}) {
        std::string error;
        EXPECT_EQ(StageData::FromJson(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(StageDataTest, WritesEveryMemberCompactInFileOrder) {
    const std::string text = StageData(3).ToJson();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    auto doc = platform::json::parse(text);
    ASSERT_TRUE(doc);
    // The spellings are part of the stored format, including ones such as "Difficuty" and
    // "JuiceBoxs", so correcting one would stop existing levels from matching. The lists are
    // compared as vectors, so a missing, extra or moved name fails. This relies on the parsed
    // document handing its members out in text order.
    const std::vector<std::string> expected{
        "useIntervalDrop", "dropData", "dropCount", "Type", "Difficuty", "Version", "Seed", "StageNum",
        "TotalStep", "StageDuration", "RewardCoin", "ColorCount", "HoldingStage", "UsePathDrop",
        "CloseSubWeight", "StartWithoutDrop", "CollectTargets", "ColorWeight", "ElementLayerIndex",
        "ElementFlyBombScore", "GridSettings", "Datas", "PortalMap", "FruitExitMap", "SpBoxTargets",
        "Machines", "JuiceBoxs", "Palettes", "BandTapes", "HardPipes", "BlueBaskets", "FourFlowers",
        "Curtains", "GrowGrasses", "ColorMachines", "FruitBoxs", "HardMachines", "NeonBoxes", "IceBoxes",
        "ExplodeBoxs", "IceCages", "GlassBoxes", "CupsGroups", "LinkGroups", "Rockets", "BowlingBoxs",
        "Crucibles", "FukubukuroDatas", "SeedBox", "SoftSweetsBoxData", "moleBox", "MaxLayerCount",
        "MaxGameElementCount", "MaxGridFlagCount"};
    std::vector<std::string> names;
    for (const auto& [name, value] : doc->items()) names.push_back(name);
    EXPECT_EQ(names, expected);

    // Shapes of the wrappers and of an empty cell.
    EXPECT_EQ((*doc)["dropData"].dump(), R"({"keys":[],"values":[]})");
    // Both members are held in a field called target, yet they are stored differently: dropData as
    // parallel keys and values lists, ColorWeight as a plain list under "target".
    EXPECT_EQ((*doc)["ColorWeight"].dump(), R"({"target":[]})");
    // 9 * 11 = 99, so cells are written even when they are empty. A cell's place in this list is
    // its only address, and leaving out holes would shift the cells after them.
    EXPECT_EQ((*doc)["Datas"]["values"].size(), 99u);
    EXPECT_EQ((*doc)["Datas"]["values"][0].dump(), R"({"Grids":[],"Path":{"fromGrids":[-1,-1,-1,-1],"toGrid":-1}})");
    // Only the goal's definition is stored. The running counts, currentNum and the two temp_
    // values, belong to play and do not reach the text.
    EXPECT_EQ((*doc)["CollectTargets"][0].dump(), R"({"targetNum":0,"color":0,"target":0})");
    EXPECT_EQ((*doc)["Machines"].dump(), R"({"machines":[]})");
}

TEST(StageDataTest, ReadingAndWritingAgainGivesTheSameText) {
    const std::string text = LevelBuilder()
                                 .Full()
                                 .Stage(4)
                                 .Steps(20)
                                 .Colors(5)
                                 .Rect(0, 0, 8, 8)
                                 .Layer(2, 3, 4, static_cast<int>(GameElements::Ice), 0, 2)
                                 .Goal(static_cast<int>(GameElements::Ice), 0, 1)
                                 .Json();
    auto first = StageData::FromJson(text);
    ASSERT_NE(first, nullptr);
    const std::string written = first->ToJson();
    auto second = StageData::FromJson(written);
    ASSERT_NE(second, nullptr);
    // Compares the record's own two outputs, not the builder's text, which may be laid out
    // differently. Equal texts alone would also pass if the first read had dropped something, so
    // the painted layer and the goal are then checked by value.
    EXPECT_EQ(second->ToJson(), written);
    EXPECT_EQ(second->Cell(2, 3).Grids[4], (StageData::GridData{GameElements::Ice, TBlockColor::None, 2}));
    EXPECT_EQ(second->CollectTargets[0].target, GameElements::Ice);
}

TEST(StageDataTest, GridAndCellIndexUseTheirOwnOrders) {
    // Cell (3, 4) is Datas.values[3 * 11 + 4 = 37]; its cell index in keys and lists is 3 + 9 * 4 = 39.
    LevelBuilder builder;
    builder.Rect(0, 0, 8, 10).Layer(3, 4, 6, static_cast<int>(GameElements::Box), 0, 1);
    Value level = builder.Build();
    EXPECT_EQ(level["Datas"]["values"][37]["Grids"][6]["element"], static_cast<int>(GameElements::Box));
    // IceCages, GlassBoxes and GridSettings all use the cell index, so 39 means (3, 4) in each of
    // them, although the same cell sits at 37 in Datas.
    level["IceCages"] = LevelBuilder::KeyedMap({39}, {Value{{"elements", 1}, {"hp", 2}, {"color", 3}}});
    level["GlassBoxes"] = Value::array({39});
    level["GridSettings"][39] = Value{{"target", Value::array({0, 0, 1, 0, 0})}};

    auto data = StageData::FromJson(platform::json::dumpCompact(level));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Cell(3, 4).Grids[6].element, GameElements::Box);
    // Guards against swapped coordinates: (4, 3) would be 4 * 11 + 3 = 47 in Datas, a cell that
    // was left without a box.
    EXPECT_EQ(data->Cell(4, 3).Grids[6].element, GameElements::None);
    // Decoding reverses x + 9 * y: 39 % 9 = 3 gives x and 39 / 9 = 4 gives y.
    EXPECT_EQ(Position::FromInt(data->GlassBoxes[0]), Position(3, 4));
    ASSERT_EQ(data->IceCages.target.count(39), 1u);
    EXPECT_EQ(data->IceCages.target.at(39).hp, 2);
    EXPECT_TRUE(data->HasGridFlag(39, 2));
    // HasGridFlag takes a cell index, not a place in Datas. Read as a cell index, 37 is (1, 4),
    // because 1 + 9 * 4 = 37, and that cell has no flag set.
    EXPECT_FALSE(data->HasGridFlag(37, 2));

    const std::string written = data->ToJson();
    auto doc = platform::json::parse(written);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["Datas"]["values"][37]["Grids"][6]["element"], static_cast<int>(GameElements::Box));
}

TEST(StageDataTest, KeyedMapTakesThePairsBothListsHold) {
    // Keys and values are matched by position: 10 gets the first value and 11 the second. Key 12
    // has no partner and is dropped, not given a default entry, so code that looks up a key must
    // allow for its absence.
    auto data = StageData::FromJson(
        R"({"SpBoxTargets":{"keys":[10,11,12],"values":[{"hp":1,"score":5},{"hp":2,"score":6}]}})");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->SpBoxTargets.target.size(), 2u);
    EXPECT_EQ(data->SpBoxTargets.target.at(10).score, 5);
    EXPECT_EQ(data->SpBoxTargets.target.at(11).hp, 2);
    EXPECT_EQ(data->SpBoxTargets.target.count(12), 0u);
}

TEST(StageDataTest, GridFlagIsSetWhenItsEntryIsAboveZero) {
    struct Case {
        std::vector<int> flags;
        std::vector<bool> expected;
    };
    // The negative entries separate "above zero" from "not zero": -1 and -5 leave their flags
    // unset. The last row has no entries at all, and asking for flags 0 to 4 must still answer
    // false.
    const std::vector<Case> cases{
        {{0, 2, 0, 0, 0}, {false, true, false, false, false}},
        {{0, -1, 0, -5, 0}, {false, false, false, false, false}},
        {{1, 0, 3, 0, 1}, {true, false, true, false, true}},
        {{}, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        StageData data(1);
        // Three entries make index 2 the last valid one, so index 3 below tests a cell past the
        // end of the settings, which has no flags.
        data.GridSettings.resize(3);
        data.GridSettings[2].target = c.flags;
        for (int f = 0; f < 5; ++f) {
            EXPECT_EQ(data.HasGridFlag(2, f), c.expected[static_cast<std::size_t>(f)]) << f;
            EXPECT_FALSE(data.HasGridFlag(3, f));  // beyond the list
        }
    }
}

TEST(StageDataTest, CellWithoutSlotsIsAHole) {
    auto text = LevelBuilder().Rect(0, 0, 2, 2).RawCell(1, 1, {}).Json();
    auto data = StageData::FromJson(text);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->HasCell(0, 0));
    EXPECT_FALSE(data->HasCell(1, 1));
    EXPECT_FALSE(data->HasCell(3, 0));
    EXPECT_FALSE(data->HasCell(-1, 0));
    // Column 9 would land on 9 * 11 = 99, one past the last of the 99 cells, and column -1 on -11.
    // Both have to answer false, so callers may probe neighbours over the edge of the board.
    EXPECT_FALSE(data->HasCell(9, 0));
    ASSERT_TRUE(data->Cell(0, 0).Path);
    EXPECT_EQ(data->Cell(0, 0).Path->toGrid, -1);

    // A cell made in code has its 11 slots, one for each layer up to MaxLayerCount, but a null
    // Path, unlike the cell read from text above. Code that takes cells from both sources must
    // check Path before using it.
    const auto made = StageData::DataItem::CreateOne();
    EXPECT_EQ(made.Grids.size(), 11u);
    EXPECT_EQ(made.Path, nullptr);
}

TEST(StageDataTest, GoalIsFinishedOnlyWithATargetAndACount) {
    struct Case {
        GameElements target;
        int targetNum;
        int currentNum;
        bool finished;
    };
    // Going past the target still counts as finished, as with 12 of 10. A target count of 0 does
    // not, although 0 >= 0 holds, and neither does element None with 5 of 5, so unused goal
    // entries do not pass for completed ones.
    const Case cases[] = {
        {GameElements::Block, 10, 10, true},  {GameElements::Block, 10, 12, true},
        {GameElements::Block, 10, 9, false},  {GameElements::Block, 0, 0, false},
        {GameElements::None, 5, 5, false},    {GameElements::Ice, 1, 1, true},
    };
    for (const auto& c : cases) {
        StageData::CollectItem goal;
        goal.target = c.target;
        goal.targetNum = c.targetNum;
        goal.currentNum = c.currentNum;
        EXPECT_EQ(goal.IsFinished(), c.finished) << static_cast<int>(c.target) << " " << c.targetNum;
        // The temp_ pair follows the same rule with its own counts. Setting temp_currentNum to -1
        // afterwards makes it unfinished while currentNum stays as it was, which shows that
        // IsTempFinished does not read the real count.
        goal.temp_targetNum = c.targetNum;
        goal.temp_currentNum = c.currentNum;
        EXPECT_EQ(goal.IsTempFinished(), c.finished);
        goal.temp_currentNum = -1;
        EXPECT_FALSE(goal.IsTempFinished());
    }
}

TEST(StageDataTest, CopiedGoalShowsItsCollectedAndTargetCounts) {
    StageData::CollectItem goal;
    goal.target = GameElements::Box;
    goal.color = TBlockColor::Color2;
    goal.targetNum = 8;
    goal.currentNum = 3;
    // Both temp_ values differ from the real counts so that a plain member-by-member copy would
    // fail. Copying replaces them: temp_currentNum goes from 1 to 3 and temp_targetNum from 99 to
    // 8. Assignment is checked as well because it is a separate operation that must refresh them
    // too.
    goal.temp_currentNum = 1;
    goal.temp_targetNum = 99;

    const StageData::CollectItem copy(goal);
    EXPECT_EQ(copy.target, GameElements::Box);
    EXPECT_EQ(copy.color, TBlockColor::Color2);
    EXPECT_EQ(copy.targetNum, 8);
    EXPECT_EQ(copy.currentNum, 3);
    EXPECT_EQ(copy.temp_currentNum, 3);
    EXPECT_EQ(copy.temp_targetNum, 8);

    StageData::CollectItem assigned;
    assigned = goal;
    EXPECT_EQ(assigned.temp_targetNum, 8);

    // The copied board goal is independent of the record's.
    StageData record(1);
    record.CollectTargets[0] = goal;
    StageData::CollectItem boardGoal(record.CollectTargets[0]);
    boardGoal.currentNum = 8;
    EXPECT_EQ(record.CollectTargets[0].currentNum, 3);
}

TEST(StageDataTest, SmallRecordsStartFromTheirDefaults) {
    const StageData::Portal portal;
    EXPECT_EQ(portal.from, Position::UnAvailablePos);
    EXPECT_EQ(portal.to, Position::UnAvailablePos);
    const StageData::IceCageData cage;
    EXPECT_EQ(cage.elements, GameElements::Block);
    EXPECT_EQ(cage.hp, 1);
    EXPECT_EQ(cage.color, TBlockColor::None);
    EXPECT_EQ(StageData::FukubukuroData().Weight, std::vector<int>(5, 1));
    const std::vector<int> three{4, 5, 6};
    // The weight list is brought to five entries whatever the input length. Missing ones become 0,
    // not the 1 used when no list is given, and those after the fifth are dropped.
    EXPECT_EQ(StageData::FukubukuroData(three).Weight, (std::vector<int>{4, 5, 6, 0, 0}));
    const std::vector<int> seven{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(StageData::FukubukuroData(seven).Weight, (std::vector<int>{1, 2, 3, 4, 5}));
    const StageData::Floor floor;
    EXPECT_EQ(floor.next, Position::UnAvailablePos);

    StageData::PathData path;
    EXPECT_EQ(path.fromGrids, (std::vector<int>{-1, -1, -1, -1}));
    path.DropStartPos(Position(1, 2));
    path.DropCurPos(Position(1, 3));
    path.DropType(StageData::PathDropType::Slant);
    path.DropOffset(0.5f);
    // ResetDropData clears the two positions, the type and the offset but leaves this index alone,
    // so the 2 set here is still there afterwards. Code that wants to start again from the first
    // source must set it itself.
    path.CurFromIndex(2);
    path.ResetDropData();
    EXPECT_EQ(path.DropStartPos(), Position::UnAvailablePos);
    EXPECT_EQ(path.DropCurPos(), Position::UnAvailablePos);
    EXPECT_EQ(path.DropType(), StageData::PathDropType::None);
    EXPECT_EQ(path.DropOffset(), 0.0f);
    EXPECT_EQ(path.CurFromIndex(), 2);
}

TEST(StageDataTest, ObstacleContainersKeepTheirStoredForms) {
    // Holds only the obstacle members, so the rest of the record stays at its defaults. The forms
    // vary: most are a list inside a wrapper object, LinkGroups nests "links" inside "Links", and
    // Crucibles is a keyed map whose key 20 is the cell index of (2, 2), 2 + 9 * 2.
    const std::string members =
        R"("Curtains":{"curtains":[{"pointStart":{"x":1,"y":2},"pointEnd":{"x":3,"y":4},"collectItem":{"targetNum":5,"color":2,"target":1}}]},)"
        R"("ColorMachines":{"colorMachines":[{"point":{"x":0,"y":0},"hp":4,"dataColors":[1,2,3]}]},)"
        R"("Palettes":{"palettes":[{"point":{"x":2,"y":2},"hitColors":[true,false,true]}]},)"
        R"("CupsGroups":{"cupsGroups":[{"cupsList":[{"point":{"x":5,"y":5}},{"point":{"x":5,"y":6}}]}]},)"
        R"("LinkGroups":{"Links":[{"links":[{"x":1,"y":1},{"x":2,"y":1}]}]},)"
        R"("Rockets":{"Rockets":[{"point":{"x":4,"y":4},"dir":3,"color":2,"count":6}]},)"
        R"("BowlingBoxs":{"Bowlings":[{"boxPosition":{"x":6,"y":6},"hp":7}]},)"
        R"("Crucibles":{"keys":[20],"values":[{"position":{"x":2,"y":2},"hp":3,"m_genPos":[1],"m_tempPos":[]}]},)"
        R"("moleBox":{"moleBox":[{"position":{"x":7,"y":7},"hp":2}]})";
    auto data = StageData::FromJson("{" + members + "}");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Curtains.curtains.size(), 1u);
    EXPECT_EQ(data->Curtains.curtains[0].collectItem.targetNum, 5);
    // Colours and directions are stored as plain numbers, so the enum values are part of the
    // format: 1, 2 and 3 must stay Color1 to Color3, and 3 must stay EDir_Left. Renumbering either
    // enum would change the meaning of stored levels.
    EXPECT_EQ(data->ColorMachines.colorMachines[0].dataColors,
              (std::vector<TBlockColor>{TBlockColor::Color1, TBlockColor::Color2, TBlockColor::Color3}));
    EXPECT_EQ(data->Palettes.palettes[0].hitColors, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(data->CupsGroups.cupsGroups[0].cupsList[1].point, Position(5, 6));
    EXPECT_EQ(data->Rockets.Rockets[0].dir, TDirection::EDir_Left);
    EXPECT_EQ(data->Crucibles.target.at(20).hp, 3);

    const std::string written = data->ToJson();
    // Looks for exact pieces of the compact text, which also fixes the member order inside each
    // object and keeps hitColors as true and false instead of numbers. An empty list such as
    // m_tempPos has to be written too.
    for (const char* part :
         {R"("Curtains":{"curtains":[{"pointStart":{"x":1,"y":2},"pointEnd":{"x":3,"y":4},"collectItem":{"targetNum":5,"color":2,"target":1}}]})",
          R"("Palettes":{"palettes":[{"point":{"x":2,"y":2},"hitColors":[true,false,true]}]})",
          R"("LinkGroups":{"Links":[{"links":[{"x":1,"y":1},{"x":2,"y":1}]}]})",
          R"("Crucibles":{"keys":[20],"values":[{"position":{"x":2,"y":2},"hp":3,"m_genPos":[1],"m_tempPos":[]}]})",
          R"("moleBox":{"moleBox":[{"position":{"x":7,"y":7},"hp":2}]})"}) {
        EXPECT_NE(written.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace tovanest
