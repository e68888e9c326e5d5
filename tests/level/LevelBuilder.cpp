/*
 * Collects a level description through chained calls and turns it into level JSON on demand. The
 * cell calls fill a map keyed by (x, y), goals go to a list and other members to a map by name.
 * Build then derives the drop rules, flags and cell data from the cell map and lays the named
 * members over them. It changes no state, so a builder can be extended and built again. Order
 * matters among cell calls: RawCell replaces a cell, while Cell keeps a filled one.
 */
#include "tests/level/LevelBuilder.h"

#include <utility>

#include "platform/json/Document.h"

namespace tovanest::testing {

LevelBuilder& LevelBuilder::Stage(int number) { return Set("StageNum", number); }
LevelBuilder& LevelBuilder::Steps(int moves) { return Set("TotalStep", moves); }
LevelBuilder& LevelBuilder::Colors(int count) { return Set("ColorCount", count); }
LevelBuilder& LevelBuilder::Seed(int seed) { return Set("Seed", seed); }

LevelBuilder& LevelBuilder::Set(const std::string& member, Value value) {
    m_members[member] = std::move(value);
    return *this;
}

LevelBuilder& LevelBuilder::Cell(int x, int y) {
    auto& cell = m_cells[{x, y}];
    // A filled cell is kept, so overlapping Rect and Layer calls do not reset its slots. An array
    // left empty by RawCell counts as unfilled and gets the plain piece again.
    if (cell.empty()) {
        cell.assign(Slots, Slot(0, 0, 0));
        cell[PieceSlot] = Slot(Block, 0, 1);
    }
    return *this;
}

LevelBuilder& LevelBuilder::Rect(int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) Cell(x, y);
    return *this;
}

LevelBuilder& LevelBuilder::Layer(int x, int y, int slot, int element, int color, int hp) {
    Cell(x, y);
    // The slot must lie below the cell's present slot count: 11 after a fresh Cell, fewer if
    // RawCell gave a shorter array, which Cell does not pad.
    m_cells[{x, y}][static_cast<std::size_t>(slot)] = Slot(element, color, hp);
    return *this;
}

LevelBuilder& LevelBuilder::RawCell(int x, int y, std::vector<Value> slots) {
    m_cells[{x, y}] = std::move(slots);
    return *this;
}

LevelBuilder& LevelBuilder::Goal(int element, int color, int count) {
    m_goals.push_back(Value{{"targetNum", count}, {"color", color}, {"target", element}});
    return *this;
}

LevelBuilder& LevelBuilder::Full() {
    m_full = true;
    return *this;
}

LevelBuilder::Value LevelBuilder::Slot(int element, int color, int hp) {
    return Value{{"element", element}, {"color", color}, {"hp", hp}};
}

LevelBuilder::Value LevelBuilder::KeyedMap(std::vector<int> keys, std::vector<Value> values) {
    Value map = Value::object();
    // keys[i] belongs to values[i]. Unlike an object, two parallel arrays can carry the same key
    // twice, which the tests of repeated keys need.
    map["keys"] = Value(keys);
    map["values"] = Value(values);
    return map;
}

LevelBuilder::Value LevelBuilder::Build() const {
    Value level = Value::object();
    level["dropData"] = Drops();
    if (m_full) {
        Value budgets = Value::array();
        for (int i = 0; i < 7; ++i) budgets.push_back(Value{{"element", 0}, {"totalCount", 0}});
        level["dropCount"] = budgets;
    }
    Value goals = Value::array();
    for (const auto& goal : m_goals) goals.push_back(goal);
    while (m_full && goals.size() < 4) goals.push_back(Value{{"targetNum", 0}, {"color", 0}, {"target", 0}});
    if (!goals.empty()) level["CollectTargets"] = goals;
    level["GridSettings"] = Settings();
    level["Datas"] = Grid();
    // Comes last so that a member given through Set replaces a derived one of the same name, such
    // as "dropData".
    for (const auto& [name, value] : m_members) level[name] = value;
    return level;
}

std::string LevelBuilder::Json() const { return platform::json::dumpCompact(Build()); }

LevelBuilder::Value LevelBuilder::Grid() const {
    Value values = Value::array();
    for (int x = 0; x < Columns; ++x) {
        for (int y = 0; y < Rows; ++y) {
            Value cell = Value::object();
            const auto it = m_cells.find({x, y});
            cell["Grids"] = it == m_cells.end() ? Value::array() : Value(it->second);
            cell["Path"] = Value{{"fromGrids", Value::array({-1, -1, -1, -1})}, {"toGrid", -1}};
            values.push_back(cell);
        }
    }
    return Value{{"row", Columns}, {"col", Rows}, {"values", values}};
}

LevelBuilder::Value LevelBuilder::Settings() const {
    Value list = Value::array();
    // Goes row by row, while Grid goes column by column: i = 13 is cell (4,1), which Grid stores
    // at 4 * 11 + 1 = 45.
    for (int i = 0; i < Columns * Rows; ++i) {
        Value flags = Playable(i % Columns, i / Columns) ? Value::array({1, 0, 0, 0, 0}) : Value::array();
        list.push_back(Value{{"target", flags}});
    }
    return list;
}

bool LevelBuilder::Playable(int x, int y) const {
    const auto it = m_cells.find({x, y});
    return it != m_cells.end() && !it->second.empty();
}

LevelBuilder::Value LevelBuilder::Drops() const {
    std::vector<int> keys;
    std::vector<Value> values;
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            // Skips holes and cells with a playable cell directly above. With rows 0 to 2 and 4 to
            // 8 filled in column 3, the rules fall on (3,0) and (3,4), keys 3 and 39.
            if (!Playable(x, y) || (y > 0 && Playable(x, y - 1))) continue;
            keys.push_back(Index(x, y));
            values.push_back(Value{{"specialDropConfigs", Value::array({Value{{"element", Block}, {"hp", 1}, {"count", 0}}})},
                                   {"colorWeight", Value::array()},
                                   {"normalPercent", 100}});
        }
    }
    return KeyedMap(std::move(keys), std::move(values));
}

}  // namespace tovanest::testing
