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

#include "platform/json/Value.h"

namespace tovanest::testing {

// Its bodies are compiled once, in LevelBuilder.cpp (the level tests' support library).
class LevelBuilder {
public:
    using Value = platform::json::Value;

    static constexpr int Columns = 9;
    static constexpr int Rows = 11;
    static constexpr int Slots = 11;
    static constexpr int PieceSlot = 5;
    static constexpr int Block = 1;

    LevelBuilder& Stage(int number);
    LevelBuilder& Steps(int moves);
    LevelBuilder& Colors(int count);
    LevelBuilder& Seed(int seed);
    // Any other member, as it is to be written.
    LevelBuilder& Set(const std::string& member, Value value);

    // A playable cell (x, y).
    LevelBuilder& Cell(int x, int y);
    // Every cell of the inclusive rectangle.
    LevelBuilder& Rect(int x0, int y0, int x1, int y1);
    // Puts an element into one slot of a playable cell.
    LevelBuilder& Layer(int x, int y, int slot, int element, int color = 0, int hp = 1);
    // Replaces a cell's slot array as it is to be written (fewer slots, an empty array ...).
    LevelBuilder& RawCell(int x, int y, std::vector<Value> slots);
    LevelBuilder& Goal(int element, int color, int count);
    // Writes all four goal slots and all seven budget slots (empty ones as such).
    LevelBuilder& Full();

    static Value Slot(int element, int color, int hp);
    static Value KeyedMap(std::vector<int> keys, std::vector<Value> values);

    Value Build() const;
    std::string Json() const;

private:
    static int Index(int x, int y) { return x + Columns * y; }

    Value Grid() const;
    Value Settings() const;
    bool Playable(int x, int y) const;
    // A refill rule of plain pieces on the top cell of every run of playable cells in a column (the
    // cells pieces enter at).
    Value Drops() const;

    std::map<std::string, Value> m_members;
    std::map<std::pair<int, int>, std::vector<Value>> m_cells;
    std::vector<Value> m_goals;
    bool m_full = false;
};

}  // namespace tovanest::testing
