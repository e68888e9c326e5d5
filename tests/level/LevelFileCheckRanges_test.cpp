// The level-file checks refuse content that would reach out of range (the fixture is in
// LevelFileCheckTest.h).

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

// Gives the cell (x, y) of a level file the drop path from -> to (cell indices, -1 for none).
void Route(Value& level, int x, int y, std::vector<int> from, int to) {
    Value feeders = Value::array();
    for (int f : from) feeders.push_back(f);
    // Two numberings meet here: the cell data is stored by column, x * 11 + y, while the path's
    // own indices are x + 9 * y. For cell (4,4) with a source of 31 and a target of 49, the entry
    // changed is 48, the source is (4,3) and the target (4,5).
    level["Datas"]["values"][x * 11 + y]["Path"] = Value{{"fromGrids", feeders}, {"toGrid", to}};
}

TEST_F(LevelFileCheckTest, ContentThatWouldReachOutOfRangeIsRefused) {
    // The name is also the key into the table of reasons below, so a new case needs an entry there
    // under exactly the same text, and two cases must not share a name.
    struct Case {
        const char* name;
        std::function<void(Value&)> change;
    };
    const std::vector<Case> cases{
        {"cell with 10 slots", [](Value& l) { CellSlots(l, 3, 3).erase(10); }},
        {"cell with 1 slot", [](Value& l) { CellSlots(l, 0, 0) = Value::array({LevelBuilder::Slot(1, 0, 1)}); }},
        {"3 goals", [](Value& l) { l["CollectTargets"].erase(3); }},
        {"no goals", [](Value& l) { l["CollectTargets"] = Value::array(); }},
        {"layer 11", [](Value& l) { l["ElementLayerIndex"] = Value::array({0, 0, 0, 0, 0, 0, 0, 11}); }},
        {"slot element 62", [](Value& l) { CellSlots(l, 2, 2)[6] = LevelBuilder::Slot(62, 0, 1); }},
        {"slot element -1", [](Value& l) { CellSlots(l, 2, 2)[6] = LevelBuilder::Slot(-1, 0, 1); }},
        {"slot colour 7", [](Value& l) { CellSlots(l, 2, 2)[5] = LevelBuilder::Slot(1, 7, 1); }},
        {"goal element 62", [](Value& l) { l["CollectTargets"][1]["target"] = 62; }},
        {"budget element 70", [](Value& l) { l["dropCount"][0]["element"] = 70; }},
        {"no colours", [](Value& l) { l["ColorCount"] = 0; }},
        {"7 colours", [](Value& l) { l["ColorCount"] = 7; }},
        {"colour bag with colour 9", [](Value& l) { l["ColorWeight"] = Value{{"target", Value::array({1, 9})}}; }},
        {"3 cell flags", [](Value& l) { l["GridSettings"][0]["target"] = Value::array({1, 0, 0}); }},
        {"no cells", [](Value& l) {
             // The loop takes references so that the level itself changes. The flags in
             // GridSettings stay as they were, so the refusal has to come from the empty slot
             // arrays.
             for (auto& cell : l["Datas"]["values"]) cell["Grids"] = Value::array();
         }},
        {"machine off the board", [](Value& l) {
             // Columns run from 0 to 8, so x = 9 is the first one past the right edge.
             l["Machines"] = Value{{"machines", Value::array({Value{{"point", Value{{"x", 9}, {"y", 0}}}, {"hp", 1}}})}};
         }},
        {"curtain end off the board", [](Value& l) {
             // The expected reason names (9,0), the end's column in the start's row, and not the
             // end point (9,3).
             l["Curtains"] = Value{{"curtains", Value::array({Value{{"pointStart", Value{{"x", 0}, {"y", 0}}},
                                                                    {"pointEnd", Value{{"x", 9}, {"y", 3}}}}})}};
         }},
        {"rocket direction 8", [](Value& l) {
             l["Rockets"] = Value{{"Rockets", Value::array({Value{{"point", Value{{"x", 1}, {"y", 1}}}, {"dir", 8}}})}};
         }},
        {"portal exit off the board", [](Value& l) {
             // The board has 9 * 11 = 99 cells, so indices end at 98. The entry (1,1) is on the
             // board, which leaves the key as the fault.
             l["PortalMap"] = LevelBuilder::KeyedMap({120}, {Value{{"from", Value{{"x", 1}, {"y", 1}}}}});
         }},
        {"portal entry unset", [](Value& l) {
             // An entry without "from" must not pass as (0,0): the expected reason shows that the
             // unset point reads as (-99999,-99999), far off the board.
             l["PortalMap"] = LevelBuilder::KeyedMap({10}, {Value::object()});
         }},
        {"fruit exit 99", [](Value& l) { l["FruitExitMap"] = Value::array({99}); }},
        {"glass box -1", [](Value& l) { l["GlassBoxes"] = Value::array({-1}); }},
        {"no moves", [](Value& l) { l["TotalStep"] = 0; }},
        {"minus 5 moves", [](Value& l) { l["TotalStep"] = -5; }},
        {"timed without time", [](Value& l) {
             // Both members are set because the duration matters to a timed level; the move count
             // is left as the fixture has it.
             l["Type"] = 1;
             l["StageDuration"] = 0;
         }},
        {"goal of minus 20", [](Value& l) { l["CollectTargets"][0]["targetNum"] = -20; }},
        {"goal of none", [](Value& l) { l["CollectTargets"][0]["targetNum"] = 0; }},
        {"path to a hole", [](Value& l) {
             // 4 + 9 * 10 = 94 is cell (4,10), on the board but a hole. A target there is refused,
             // whereas a source on a hole gets a warning in the skips test.
             l["Datas"]["values"][4 * 11 + 4]["Path"] = Value{{"fromGrids", Value::array({-1})}, {"toGrid", 4 + 9 * 10}};
         }},
        {"path without sources", [](Value& l) {
             // An empty source list is refused even with no target. "No source" is written as a
             // list holding -1, as in the case above.
             l["Datas"]["values"][4 * 11 + 4]["Path"] = Value{{"fromGrids", Value::array()}, {"toGrid", -1}};
         }},
        {"path in a loop", [](Value& l) {
             // Cell (4,4) leads to index 49, which is (4,5), and that one leads back to index 40,
             // which is (4,4). Each also lists the other or a plain neighbour as its source, so
             // the targets are what closes the ring.
             Route(l, 4, 4, {4 + 9 * 3}, 4 + 9 * 5);
             Route(l, 4, 5, {4 + 9 * 4}, 4 + 9 * 4);
         }},
        {"path to itself", [](Value& l) { Route(l, 4, 4, {-1}, 4 + 9 * 4); }},
        {"feeders in a loop", [](Value& l) {
             // The same ring through the sources, with both targets at -1. The link back stands
             // second in the list of (4,5), behind a -1, so a check that stopped at the first
             // source would miss it.
             Route(l, 4, 4, {4 + 9 * 5}, -1);
             Route(l, 4, 5, {-1, 4 + 9 * 4}, -1);
         }},
        {"path off the board", [](Value& l) { Route(l, 8, 8, {-1}, 99); }},
        {"feeder off the board", [](Value& l) { Route(l, 0, 0, {120}, -1); }},
        {"path to a cell without a path", [](Value& l) {
             // The target 2 + 9 * 3 = 29 is cell (2,3), whose data sits at 2 * 11 + 3 = 25. Its
             // path is removed after the route is laid, leaving a target that is a cell but has no
             // path to continue on.
             Route(l, 2, 2, {-1}, 2 + 9 * 3);
             l["Datas"]["values"][2 * 11 + 3].erase("Path");
         }},
        {"ice cage of element 63", [](Value& l) {
             l["IceCages"] = LevelBuilder::KeyedMap({10}, {Value{{"elements", 63}}});
         }},
        {"machine over the right edge", [](Value& l) {
             // The point itself is on the board. The reason names (9,3) because a machine also
             // covers the column to its right.
             l["Machines"] = Value{{"machines", Value::array({Value{{"point", Value{{"x", 8}, {"y", 3}}}, {"hp", 1}}})}};
         }},
        {"band tape running off the top", [](Value& l) {
             // Direction 0 runs towards smaller y, and the length counts the cells beyond the
             // starting one: from y = 1 a length of 2 ends at y = -1, the position in the reason.
             l["BandTapes"] = Value{{"bandTypes", Value::array({Value{{"point", Value{{"x", 4}, {"y", 1}}},
                                                                     {"growDir", 0}, {"coverLength", 2}}})}};
         }},
        {"grass of negative length", [](Value& l) {
             // Starting point and direction are both usable here, so the length alone has to cause
             // the refusal.
             l["GrowGrasses"] = Value{{"growGrasses", Value::array({Value{{"point", Value{{"x", 4}, {"y", 1}}},
                                                                         {"growDir", 2}, {"coverLength", -1}}})}};
         }},
        {"reversed curtain", [](Value& l) {
             // Only x runs backwards, from 3 to 1, while y goes from 3 to 4: one reversed axis is
             // enough.
             l["Curtains"] = Value{{"curtains", Value::array({Value{{"pointStart", Value{{"x", 3}, {"y", 3}}},
                                                                    {"pointEnd", Value{{"x", 1}, {"y", 4}}}}})}};
         }},
        {"rocket tail off the board", [](Value& l) {
             // Direction 1 puts the tail one column to the right of the point, so a rocket at
             // (8,1) has its tail at (9,1).
             l["Rockets"] = Value{{"Rockets", Value::array({Value{{"point", Value{{"x", 8}, {"y", 1}}}, {"dir", 1}}})}};
         }},
        {"hard pipe in place", [](Value& l) {
             // Direction -1 gives nowhere to extend to, so it cannot go with a length of 2.
             l["HardPipes"] = Value{{"hardPipes", Value::array({Value{{"point", Value{{"x", 4}, {"y", 4}}},
                                                                     {"growDir", -1}, {"coverLength", 2}}})}};
         }},
        {"grass without direction", [](Value& l) {
             // Direction -2 is refused even at length 0, where no further cell would be covered.
             l["GrowGrasses"] = Value{{"growGrasses", Value::array({Value{{"point", Value{{"x", 4}, {"y", 4}}},
                                                                         {"growDir", -2}, {"coverLength", 0}}})}};
         }},
        {"portal exit on a hole", [](Value& l) {
             // Key 90 is cell (0,10), a hole, while the entry (0,8) is playable. The reverse, an
             // entry on a hole, passes with a warning in the skips test.
             l["PortalMap"] = LevelBuilder::KeyedMap({90}, {Value{{"from", Value{{"x", 0}, {"y", 8}}}}});
         }},
        {"curtain end off the bottom", [](Value& l) {
             // Rows end at 10. As with the right edge, the reason combines the two ends: the
             // start's column 2 with the end's row 11.
             l["Curtains"] = Value{{"curtains", Value::array({Value{{"pointStart", Value{{"x", 2}, {"y", 3}}},
                                                                    {"pointEnd", Value{{"x", 4}, {"y", 11}}}}})}};
         }},
        {"neon box colour 8", [](Value& l) {
             // The bad colour stands second, after a good one, so the check has to look past the
             // head of the list.
             l["NeonBoxes"] = Value{{"neonBoxs", Value::array({Value{{"point", Value{{"x", 1}, {"y", 1}}},
                                                                    {"colorList", Value::array({1, 8})}}})}};
         }},
    };
    // The reason each refusal must give.
    const std::map<std::string, std::string> reasons{
        {"cell with 10 slots", "格子(3,3) 只有 10 层"},
        {"cell with 1 slot", "格子(0,0) 只有 1 层"},
        {"3 goals", "目标少于 4 个"},
        {"no goals", "目标少于 4 个"},
        {"layer 11", "元素 7 的层 11"},
        {"slot element 62", "元素编号 62"},
        {"slot element -1", "元素编号 -1"},
        {"slot colour 7", "颜色编号 7"},
        {"goal element 62", "目标 的元素编号 62"},
        {"budget element 70", "dropCount 的元素编号 70"},
        {"no colours", "颜色数量 0"},
        {"7 colours", "颜色数量 7"},
        {"colour bag with colour 9", "ColorWeight 的颜色编号 9"},
        {"3 cell flags", "格子编号 0 的标记"},
        {"no cells", "没有任何格子"},
        {"machine off the board", "Machines 的位置 (9,0)"},
        {"curtain end off the board", "Curtains 的位置 (9,0)"},
        {"rocket direction 8", "Rockets 的方向 8"},
        {"portal exit off the board", "PortalMap 的格子编号 120"},
        {"portal entry unset", "PortalMap 的位置 (-99999,-99999)"},
        {"fruit exit 99", "FruitExitMap 的格子编号 99"},
        {"glass box -1", "GlassBoxes 的格子编号 -1"},
        {"no moves", "TotalStep 0 不大于 0"},
        {"minus 5 moves", "TotalStep -5 不大于 0"},
        {"timed without time", "StageDuration 0 不大于 0"},
        {"goal of minus 20", "CollectTargets[0].targetNum -20 不大于 0"},
        {"goal of none", "CollectTargets[0].targetNum 0 不大于 0"},
        {"path to a hole", "掉落路径 的格子编号 94"},
        {"path without sources", "掉落路径没有来源列表"},
        {"path in a loop", "格子(4,4) 的掉落路径沿 toGrid 成环: (4,4) → (4,5) → (4,4)"},
        {"path to itself", "格子(4,4) 的掉落路径沿 toGrid 成环: (4,4) → (4,4)"},
        {"feeders in a loop", "格子(4,4) 的掉落路径沿 fromGrids 成环: (4,4) → (4,5) → (4,4)"},
        {"path off the board", "格子(8,8) 的掉落路径 的格子编号 99 不在棋盘上"},
        {"feeder off the board", "格子(0,0) 的掉落路径 的格子编号 120 不在棋盘上"},
        {"path to a cell without a path", "格子(2,2) 的掉落路径指向的格子编号 29 没有掉落路径"},
        {"ice cage of element 63", "IceCages 的元素编号 63"},
        {"neon box colour 8", "NeonBoxes 的颜色编号 8"},
        {"hard pipe in place", "HardPipes 的方向 -1 不能延伸"},
        {"grass without direction", "GrowGrasses 的方向 -2 不能延伸"},
        {"portal exit on a hole", "PortalMap 的格子编号 90 是空洞"},
        {"curtain end off the bottom", "Curtains 的位置 (2,11)"},
        {"machine over the right edge", "Machines 的位置 (9,3)"},
        {"band tape running off the top", "BandTapes 的位置 (4,-1)"},
        {"grass of negative length", "GrowGrasses 的长度 -1"},
        {"reversed curtain", "Curtains 的范围 (3,3)..(1,4) 是反的"},
        {"rocket tail off the board", "Rockets 的位置 (9,1)"},
    };
    for (const auto& c : cases) {
        // A fresh level for each case, so that one case's damage cannot cause the refusal expected
        // of the next.
        Value level = GoodLevel();
        c.change(level);
        // Without this, an error logged by an earlier case would satisfy the log check at the end
        // of the loop.
        platform::Log::clear();
        std::string error;
        // The changed level goes through its text form, so it is read the way a level file is and
        // not handed over as a ready-made value.
        auto data = LevelFileCheck::ReadLevel(platform::json::dumpCompact(level), &error);
        // Reading must succeed: these levels are well-formed files, and the refusal has to come
        // from CheckLevel. A failure here ends the whole test, since there is no data left to
        // check.
        ASSERT_NE(data, nullptr) << c.name << ": " << error;
        EXPECT_FALSE(LevelFileCheck::CheckLevel(*data, &error)) << c.name;
        // A substring search, because the error may hold more than this reason. A case missing
        // from the table makes at() throw instead of passing unnoticed.
        EXPECT_NE(error.find(reasons.at(c.name)), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "关卡文件错误")) << c.name;
    }
}

}  // namespace
}  // namespace tovanest
