// What the level-file checks let through with a warning (play ignores it or guards against it),
// and the hostile numbers they refuse without walking them (the fixture is in
// LevelFileCheckTest.h).

#include "level/LevelFileCheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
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
using platform::Log;
using platform::LogLevel;

struct Case {
    const char* name;
    std::function<void(Value&)> change;
    const char* text;  // the warning or the reason
};

Value Point(int x, int y) { return Value{{"x", x}, {"y", y}}; }

// The check of a level read back from its file text: whether it passes, and the reason when not.
// The log starts empty, so that what the check logs can be looked at.
struct Checked {
    // Kept apart from passed so that a level that could not be read is not taken for one the check
    // refused; in that case passed stays false and error empty.
    bool read = false;
    bool passed = false;
    std::string error;
};
Checked ReadAndCheck(const Value& level) {
    Log::clear();
    Checked out;
    // The text of the reason comes from CheckLevel alone, as reading is not given the error
    // string. The tests can therefore compare its beginning.
    auto data = LevelFileCheck::ReadLevel(platform::json::dumpCompact(level));
    out.read = data != nullptr;
    if (data) out.passed = LevelFileCheck::CheckLevel(*data, &out.error);
    return out;
}

// Rows 9 and 10 of the fixture level are holes: cell index 90 is (0,10).
TEST_F(LevelFileCheckTest, HarmlessContentPassesWithAWarning) {
    // The holes used here lie in rows 9 and 10, inside the 11 rows of the board, which is what
    // separates these cases from the refused ones. Box shapes count as well as their points: a
    // mole box at (3,8) reaches into row 9, and a neon box at (0,7) does so two rows further down.
    const std::vector<Case> cases{
        {"drop rule on a hole", [](Value& l) { l["dropData"] = LevelBuilder::KeyedMap({90}, {Value::object()}); },
         "dropData 的格子编号 90 是空洞"},
        {"repeated drop key", [](Value& l) { l["dropData"]["keys"][1] = l["dropData"]["keys"][0]; },
         "dropData 的键 0 重复"},
        {"repeated ice-cage key",
         [](Value& l) { l["IceCages"] = LevelBuilder::KeyedMap({10, 10}, {Value::object(), Value::object()}); },
         "IceCages 的键 10 重复"},
        {"8 budgets", [](Value& l) { l["dropCount"].push_back(Value{{"element", 1}, {"totalCount", 1}}); },
         "掉落总数多于 7 个"},
        {"5 goals", [](Value& l) { l["CollectTargets"].push_back(Value{{"target", 1}, {"targetNum", 3}}); },
         "目标多于 4 个"},
        {"crucible on a hole",
         [](Value& l) { l["Crucibles"] = LevelBuilder::KeyedMap({10}, {Value{{"position", Point(2, 10)}}}); },
         "Crucibles 的位置 (2,10) 是空洞"},
        {"glass box on a hole", [](Value& l) { l["GlassBoxes"] = Value::array({95}); }, "GlassBoxes 的格子编号 95 是空洞"},
        {"portal entry on a hole",
         [](Value& l) { l["PortalMap"] = LevelBuilder::KeyedMap({4 + 9 * 8}, {Value{{"from", Point(4, 9)}}}); },
         "PortalMap 的位置 (4,9) 是空洞"},
        {"machine on a hole",
         [](Value& l) { l["Machines"] = Value{{"machines", Value::array({Value{{"point", Point(0, 9)}, {"hp", 1}}})}}; },
         "Machines 的位置 (0,9) 覆盖空洞"},
        {"mole box over the bottom",
         [](Value& l) { l["moleBox"] = Value{{"moleBox", Value::array({Value{{"position", Point(3, 8)}}})}}; },
         "moleBox 的位置 (3,8) 覆盖空洞"},
        {"neon box over a hole",
         [](Value& l) { l["NeonBoxes"] = Value{{"neonBoxs", Value::array({Value{{"point", Point(0, 7)}}})}}; },
         "NeonBoxes 的位置 (0,7) 覆盖空洞"},
        {"curtain over a hole",
         [](Value& l) {
             // Both corners are on the board and in order; it is the last row, 9, that falls on
             // holes. The warning names the starting point, not the hole.
             l["Curtains"] = Value{{"curtains", Value::array({Value{{"pointStart", Point(0, 7)}, {"pointEnd", Point(2, 9)}}})}};
         },
         "Curtains 的位置 (0,7) 覆盖空洞"},
        {"band tape into a hole",
         [](Value& l) {
             // Direction 2 runs towards larger y, so length 3 from (5,7) covers rows 8, 9 and 10.
             // It crosses two holes and ends on the last row; a length of 4 would leave the board.
             l["BandTapes"] = Value{{"bandTypes", Value::array({Value{{"point", Point(5, 7)}, {"growDir", 2}, {"coverLength", 3}}})}};
         },
         "BandTapes 的位置 (5,7) 经过空洞"},
        {"link on a hole",
         [](Value& l) {
             // The first point, (1,1), is playable and the second is the hole, so the check has to
             // visit the whole group.
             l["LinkGroups"] = Value{{"Links", Value::array({Value{{"links", Value::array({Point(1, 1), Point(1, 9)})}}})}};
         },
         "LinkGroups 的位置 (1,9) 是空洞"},
        {"rocket tail on a hole",
         [](Value& l) { l["Rockets"] = Value{{"Rockets", Value::array({Value{{"point", Point(2, 8)}, {"dir", 2}}})}}; },
         "Rockets 的位置 (2,9) 是空洞"},
        // The refill's climb finds nothing to take there.
        {"drop path fed from a hole",
         [](Value& l) {
             // The entry at 4 * 11 + 8 = 52 is cell (4,8), and its source 4 + 9 * 9 = 85 is the
             // hole (4,9) below it. The remaining sources are -1, meaning none.
             l["Datas"]["values"][4 * 11 + 8]["Path"] = Value{{"fromGrids", Value::array({4 + 9 * 9, -1, -1, -1})}, {"toGrid", -1}};
         },
         "格子(4,8) 的掉落路径 的格子编号 85 是空洞"},
        {"drop path into a cell that does not list it",
         [](Value& l) {
             // Cell (4,7) points to index 76, which is (4,8), but the path of (4,8) is not changed
             // to name it as a source. The two ends disagree, and that draws a warning, not a
             // refusal.
             l["Datas"]["values"][4 * 11 + 7]["Path"] = Value{{"fromGrids", Value::array({-1, -1, -1, -1})}, {"toGrid", 4 + 9 * 8}};
         },
         "格子(4,7) 的掉落路径指向的格子(4,8) 的来源里没有它"},
    };
    for (const auto& c : cases) {
        Value level = GoodLevel();
        c.change(level);
        const Checked checked = ReadAndCheck(level);
        ASSERT_TRUE(checked.read) << c.name;
        EXPECT_TRUE(checked.passed) << c.name << ": " << checked.error;
        // Warnings are logged at Info level under their own prefix. Passing alone would not show
        // that the check noticed the content, so the text is looked for too.
        EXPECT_TRUE(Log::contains(LogLevel::Info, std::string("关卡文件警告: ") + c.text)) << c.name;
        EXPECT_FALSE(Log::contains(LogLevel::Error, "关卡文件错误")) << c.name;
    }
}

// Numbers far off the board are refused from their ends, without a walk over them, with one
// error for the record.
TEST_F(LevelFileCheckTest, HostileNumbersAreRefusedOncePerRecord) {
    // Direction and length are captured by value because the returned function runs after this
    // call has ended. The starting point stays at (4,4), well inside the board, so the refusal
    // depends on these two numbers.
    auto tape = [](int dir, int length) {
        return [dir, length](Value& l) {
            l["BandTapes"] = Value{{"bandTypes", Value::array({Value{{"point", Point(4, 4)}, {"growDir", dir},
                                                                     {"coverLength", length}}})}};
        };
    };
    // Rows stay at 0 to 3, so x alone can take the curtain off the board.
    auto curtain = [](int x0, int x1) {
        return [x0, x1](Value& l) {
            l["Curtains"] = Value{{"curtains", Value::array({Value{{"pointStart", Point(x0, 0)}, {"pointEnd", Point(x1, 3)}}})}};
        };
    };
    // The numbers are chosen to break simple arithmetic: 4 + INT_MAX overflows an int, and so does
    // the width from INT_MIN to INT_MAX. The reasons show where the check stops. A curtain
    // starting at 0 is reported at column 9, the first one outside, one starting at INT_MIN at its
    // start, and a machine at INT_MAX at its own point, not at the column beside it.
    const std::vector<Case> cases{
        {"curtain to x 2000000000", curtain(0, 2000000000), "Curtains 的位置 (9,0) 不在棋盘上"},
        {"curtain over every int", curtain(INT_MIN, INT_MAX), "Curtains 的位置 (-2147483648,0) 不在棋盘上"},
        {"tape in place, 10^9 long", tape(-1, 1000000000), "BandTapes 的方向 -1 不能延伸"},
        {"tape without direction, 10^9 long", tape(-2, 1000000000), "BandTapes 的方向 -2 不能延伸"},
        {"tape down, 10^9 long", tape(2, 1000000000), "BandTapes 的长度 1000000000 超出棋盘"},
        {"tape down, INT_MAX long", tape(2, INT_MAX), "BandTapes 的长度 2147483647 超出棋盘"},
        {"machine at x INT_MAX",
         [](Value& l) { l["Machines"] = Value{{"machines", Value::array({Value{{"point", Point(INT_MAX, 0)}}})}}; },
         "Machines 的位置 (2147483647,0) 不在棋盘上"},
        {"neon box at y INT_MAX",
         [](Value& l) { l["NeonBoxes"] = Value{{"neonBoxs", Value::array({Value{{"point", Point(0, INT_MAX)}}})}}; },
         "NeonBoxes 的位置 (0,2147483647) 不在棋盘上"},
        {"rocket at x INT_MAX",
         [](Value& l) { l["Rockets"] = Value{{"Rockets", Value::array({Value{{"point", Point(INT_MAX, 3)}, {"dir", 1}}})}}; },
         "Rockets 的位置 (2147483647,3) 不在棋盘上"},
    };
    for (const auto& c : cases) {
        Value level = GoodLevel();
        c.change(level);
        const Checked checked = ReadAndCheck(level);
        ASSERT_TRUE(checked.read) << c.name;
        EXPECT_FALSE(checked.passed) << c.name;
        // Position 0 means that the reason has to begin with this text, which is stricter than
        // finding it somewhere.
        EXPECT_EQ(checked.error.find(c.text), 0u) << c.name << ": " << checked.error;
        // Exactly one error: a check that reported cell by cell would log a great many for a
        // curtain two billion columns wide.
        EXPECT_EQ(Log::count(LogLevel::Error, "关卡文件错误"), 1u) << c.name;
    }

    // Two bad records: two errors, both named in the reason.
    Value level = GoodLevel();
    // The two changes write different members, Curtains and BandTapes, so the second does not undo
    // the first.
    curtain(0, 2000000000)(level);
    tape(-1, 1000000000)(level);
    const Checked checked = ReadAndCheck(level);
    ASSERT_TRUE(checked.read);
    EXPECT_FALSE(checked.passed);
    // The log was cleared inside ReadAndCheck, so this counts the errors of this level alone: one
    // for the curtain and one for the tape, which shows that the check goes on after the first bad
    // record.
    EXPECT_EQ(Log::count(LogLevel::Error, "关卡文件错误"), 2u);
    // Looks for each name separately, so the order in which the records are checked is left open.
    EXPECT_NE(checked.error.find("BandTapes"), std::string::npos) << checked.error;
    EXPECT_NE(checked.error.find("Curtains"), std::string::npos) << checked.error;
}

}  // namespace
}  // namespace tovanest
