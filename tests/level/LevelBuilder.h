#pragma once

// Builds level files for tests: a small fluent description of a level that emits the level JSON
// (the file form the game reads), independently of the game's own level record.
//
//   auto json = LevelBuilder().Steps(20).Colors(4).Rect(0, 0, 8, 8).Goal(1, 1, 30).Json();
//
// A playable cell gets 11 layer slots with a plain piece entry in the piece layer (slot 5), the
// Generate flag and, on the top cell of each run of cells in a column, a refill rule of plain
// pieces. Only the members that were set are written, unless Full() asks for every goal slot and
// budget slot.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/Document.h"
#include "platform/json/Value.h"

namespace tovanest::testing {

class LevelBuilder {
public:
    using Value = platform::json::Value;

    static constexpr int Columns = 9;
    static constexpr int Rows = 11;
    static constexpr int Slots = 11;
    static constexpr int PieceSlot = 5;
    static constexpr int Block = 1;

    LevelBuilder& Stage(int number) { return Set("StageNum", number); }
    LevelBuilder& Steps(int moves) { return Set("TotalStep", moves); }
    LevelBuilder& Colors(int count) { return Set("ColorCount", count); }
    LevelBuilder& Seed(int seed) { return Set("Seed", seed); }
    // Any other member, as it is to be written.
    LevelBuilder& Set(const std::string& member, Value value) {
        m_members[member] = std::move(value);
        return *this;
    }

    // A playable cell (x, y).
    LevelBuilder& Cell(int x, int y) {
        auto& cell = m_cells[{x, y}];
        if (cell.empty()) {
            cell.assign(Slots, Slot(0, 0, 0));
            cell[PieceSlot] = Slot(Block, 0, 1);
        }
        return *this;
    }
    // Every cell of the inclusive rectangle.
    LevelBuilder& Rect(int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) Cell(x, y);
        return *this;
    }
    // Puts an element into one slot of a playable cell.
    LevelBuilder& Layer(int x, int y, int slot, int element, int color = 0, int hp = 1) {
        Cell(x, y);
        m_cells[{x, y}][static_cast<std::size_t>(slot)] = Slot(element, color, hp);
        return *this;
    }
    // Replaces a cell's slot array as it is to be written (fewer slots, an empty array ...).
    LevelBuilder& RawCell(int x, int y, std::vector<Value> slots) {
        m_cells[{x, y}] = std::move(slots);
        return *this;
    }
    LevelBuilder& Goal(int element, int color, int count) {
        m_goals.push_back(Value{{"targetNum", count}, {"color", color}, {"target", element}});
        return *this;
    }
    // Writes all four goal slots and all seven budget slots (empty ones as such).
    LevelBuilder& Full() {
        m_full = true;
        return *this;
    }

    static Value Slot(int element, int color, int hp) { return Value{{"element", element}, {"color", color}, {"hp", hp}}; }
    static Value KeyedMap(std::vector<int> keys, std::vector<Value> values) {
        Value map = Value::object();
        map["keys"] = Value(keys);
        map["values"] = Value(values);
        return map;
    }

    Value Build() const {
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
        for (const auto& [name, value] : m_members) level[name] = value;
        return level;
    }
    std::string Json() const { return platform::json::dumpCompact(Build()); }

private:
    static int Index(int x, int y) { return x + Columns * y; }

    Value Grid() const {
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

    Value Settings() const {
        Value list = Value::array();
        for (int i = 0; i < Columns * Rows; ++i) {
            Value flags = Playable(i % Columns, i / Columns) ? Value::array({1, 0, 0, 0, 0}) : Value::array();
            list.push_back(Value{{"target", flags}});
        }
        return list;
    }

    bool Playable(int x, int y) const {
        const auto it = m_cells.find({x, y});
        return it != m_cells.end() && !it->second.empty();
    }

    // A refill rule of plain pieces on the top cell of every run of playable cells in a column (the
    // cells pieces enter at).
    Value Drops() const {
        std::vector<int> keys;
        std::vector<Value> values;
        for (int y = 0; y < Rows; ++y) {
            for (int x = 0; x < Columns; ++x) {
                if (!Playable(x, y) || (y > 0 && Playable(x, y - 1))) continue;
                keys.push_back(Index(x, y));
                values.push_back(Value{{"specialDropConfigs", Value::array({Value{{"element", Block}, {"hp", 1}, {"count", 0}}})},
                                       {"colorWeight", Value::array()},
                                       {"normalPercent", 100}});
            }
        }
        return KeyedMap(std::move(keys), std::move(values));
    }

    std::map<std::string, Value> m_members;
    std::map<std::pair<int, int>, std::vector<Value>> m_cells;
    std::vector<Value> m_goals;
    bool m_full = false;
};

}  // namespace tovanest::testing
