/*
 * Feeds level files as JSON text to the reader and passes the levels that come back on to the
 * checker. Levels are built or changed as JSON before they are dumped, so the reader sees what a
 * file would hold. A refusal by the reader shows as a null level, an error text and a line in the
 * captured log. Two cell numberings meet here: the cell list runs down the columns, x * 11 + y,
 * while references between cells count along the rows, x + 9 * y.
 */
#include "level/LevelFileCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "tests/level/LevelBuilder.h"
#include "tests/level/LevelFileCheckTest.h"

namespace tovanest {
namespace {

using testing::LevelBuilder;
using testing::LevelFileCheckTest;
using Value = platform::json::Value;

TEST_F(LevelFileCheckTest, PlayableLevelPasses) {
    std::string error;
    auto data = LevelFileCheck::ReadLevel(platform::json::dumpCompact(GoodLevel()), &error);
    // Fatal, since the next line dereferences the level.
    ASSERT_NE(data, nullptr) << error;
    EXPECT_TRUE(LevelFileCheck::CheckLevel(*data, &error)) << error;

    // Members the file leaves out keep defaults that pass as well (the moves are no such member:
    // a level without moves cannot be played).
    auto sparse = LevelFileCheck::ReadLevel(
        LevelBuilder().Colors(3).Steps(5).Rect(2, 2, 4, 4).Goal(1, 0, 5).Goal(0, 0, 0).Goal(0, 0, 0).Goal(0, 0, 0).Json());
    ASSERT_NE(sparse, nullptr);
    EXPECT_TRUE(LevelFileCheck::CheckLevel(*sparse, &error)) << error;

    // A timed level plays against its clock without moves, and the board counts a foam goal itself.
    Value timed = GoodLevel();
    timed["Type"] = 1;
    timed["TotalStep"] = 0;
    timed["StageDuration"] = 60;
    // Slot 0 keeps the good level's goal of 20 blocks, so the foam goal's zero count stands beside
    // an ordinary goal.
    timed["CollectTargets"][1]["target"] = static_cast<int>(GameElements::Foam);
    timed["CollectTargets"][1]["targetNum"] = 0;
    auto clock = LevelFileCheck::ReadLevel(platform::json::dumpCompact(timed), &error);
    ASSERT_NE(clock, nullptr) << error;
    EXPECT_TRUE(LevelFileCheck::CheckLevel(*clock, &error)) << error;
    // The capture spans the reads and checks above, so an error logged by any of them fails here.
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "关卡文件错误"));
}

TEST_F(LevelFileCheckTest, TextThatDoesNotFitTheBoardIsRefused) {
    struct Case {
        const char* name;
        std::function<std::string()> text;
    };
    // Wraps a change into a text maker. The inner lambda copies the change, because the parameter
    // is gone by the time the case runs, and starts from a new good level on each call, so no case
    // sees another's edits.
    auto with = [](std::function<void(Value&)> change) {
        return [change] {
            Value level = GoodLevel();
            change(level);
            return platform::json::dumpCompact(level);
        };
    };
    // A fitting grid has 9 columns and 11 rows, 99 cells at indexes 0 to 98; "row" holds the
    // columns and "col" the rows. Erasing index 98 leaves 98 cells under a stated size that is
    // still 9 by 11.
    const std::vector<Case> cases{
        {"not json", [] { return std::string("{\"Datas\":"); }},
        {"not an object", [] { return std::string("[1,2,3]"); }},
        {"grid of 8 columns", with([](Value& l) { l["Datas"]["row"] = 8; })},
        {"grid of 12 rows", with([](Value& l) { l["Datas"]["col"] = 12; })},
        {"grid of 10 x 11", with([](Value& l) { l["Datas"]["row"] = 10; })},
        {"98 cells", with([](Value& l) { l["Datas"]["values"].erase(98); })},
        {"grid not an object", with([](Value& l) { l["Datas"] = Value::array(); })},
    };
    for (const auto& c : cases) {
        // Without this, the line logged by the previous case would satisfy the log check below.
        platform::Log::clear();
        std::string error;
        EXPECT_EQ(LevelFileCheck::ReadLevel(c.text(), &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "关卡文件错误")) << c.name;
    }
}

TEST_F(LevelFileCheckTest, ReferencesOnPlayableCellsPass) {
    Value level = GoodLevel();
    level["Machines"] = Value{{"machines", Value::array({Value{{"point", Value{{"x", 3}, {"y", 3}}}, {"hp", 1}}})}};
    // The keys are cell numbers: 10 is 1 + 9 * 1, the cell (1, 1), and 11 is (2, 1).
    level["IceCages"] = LevelBuilder::KeyedMap({10, 11}, {Value::object(), Value::object()});
    level["PortalMap"] = LevelBuilder::KeyedMap({4 + 9 * 5}, {Value{{"from", Value{{"x", 4}, {"y", 3}}}}});
    level["FruitExitMap"] = Value::array({8 + 9 * 8});
    // List index 4 * 11 + 4 = 48 is the cell (4, 4), and toGrid 4 + 9 * 5 = 49 is (4, 5), right
    // below it. A feeder of -1 names no cell.
    level["Datas"]["values"][4 * 11 + 4]["Path"] = Value{{"fromGrids", Value::array({-1, -1, -1, -1})}, {"toGrid", 4 + 9 * 5}};
    level["ElementLayerIndex"] = Value::array({0, 5, 0, -3, 10});
    level["NeonBoxes"] = Value{{"neonBoxs", Value::array({Value{{"point", Value{{"x", 6}, {"y", 6}}}}})}};
    level["BandTapes"] = Value{{"bandTypes", Value::array({Value{{"point", Value{{"x", 0}, {"y", 8}}},
                                                               {"growDir", 0}, {"coverLength", 8}}})}};
    // Both corners lie on the playable rectangle's own corners, the widest curtain it can hold.
    level["Curtains"] = Value{{"curtains", Value::array({Value{{"pointStart", Value{{"x", 0}, {"y", 0}}},
                                                              {"pointEnd", Value{{"x", 8}, {"y", 8}}}}})}};
    level["Rockets"] = Value{{"Rockets", Value::array({Value{{"point", Value{{"x", 7}, {"y", 8}}}, {"dir", 3}}})}};
    auto data = LevelFileCheck::ReadLevel(platform::json::dumpCompact(level));
    ASSERT_NE(data, nullptr);
    std::string error;
    EXPECT_TRUE(LevelFileCheck::CheckLevel(*data, &error)) << error;
}

// Paths that merge and turn corners come back to no cell: the loop checks let them through.
TEST_F(LevelFileCheckTest, DropPathsThatMergeAndTurnPass) {
    Value level = GoodLevel();
    // Writes one cell's path. The cell is found by x * 11 + y, but its feeders and target are x +
    // 9 * y numbers; a link has to be entered at both ends, as the source's target and as the
    // target's feeder.
    const auto route = [&](int x, int y, std::vector<int> from, int to) {
        Value feeders = Value::array();
        for (int f : from) feeders.push_back(f);
        level["Datas"]["values"][x * 11 + y]["Path"] = Value{{"fromGrids", feeders}, {"toGrid", to}};
    };
    // (3,0) and (5,0) run down and in to (4,1), which runs down to (4,3) and right to (5,3).
    route(3, 0, {-1, -1, -1, -1}, 3 + 9 * 1);
    route(3, 1, {3, -1, -1, -1}, 4 + 9 * 1);
    route(5, 0, {-1, -1, -1, -1}, 5 + 9 * 1);
    route(5, 1, {5, -1, -1, -1}, 4 + 9 * 1);
    // The merge: feeders 12 and 14 are (3, 1) and (5, 1), and both of those name 13, this cell, as
    // their target.
    route(4, 1, {3 + 9 * 1, 5 + 9 * 1, -1, -1}, 4 + 9 * 2);
    route(4, 2, {4 + 9 * 1, -1, -1, -1}, 4 + 9 * 3);
    route(4, 3, {4 + 9 * 2, -1, -1, -1}, 5 + 9 * 3);
    // A target of -1 ends the path here.
    route(5, 3, {4 + 9 * 3, -1, -1, -1}, -1);
    level["UsePathDrop"] = true;
    auto data = LevelFileCheck::ReadLevel(platform::json::dumpCompact(level));
    ASSERT_NE(data, nullptr);
    std::string error;
    EXPECT_TRUE(LevelFileCheck::CheckLevel(*data, &error)) << error;
}

}  // namespace
}  // namespace tovanest
