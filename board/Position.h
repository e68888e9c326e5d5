#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/json/Record.h"

namespace tovanest {

// A board cell: column x (0..8, left to right) and row y (0..10, top to bottom). A value type,
// compared by value and usable as a key. A cell's index is x + 9 * y.
struct Position {
    int x = 0;
    int y = 0;

    // Row width used by the cell index.
    static constexpr int GRID_COUNT = 9;
    // The no-cell value: searches that find no cell answer it, fields without a cell hold it.
    static const Position UnAvailablePos;
    // Counter behind GetMegaPosition; class-wide, never reset between levels.
    static int add;

    constexpr Position() = default;
    constexpr Position(int ax, int ay) : x(ax), y(ay) {}

    void Set(int ax, int ay) {
        x = ax;
        y = ay;
    }

    int ToInt() const { return ToInt(x, y); }
    static constexpr int ToInt(int ax, int ay) { return ax + GRID_COUNT * ay; }
    // (index mod 9, index div 9), truncating.
    static constexpr Position FromInt(int index) { return Position(index % GRID_COUNT, index / GRID_COUNT); }
    static constexpr Position CreatePosition(int index) { return FromInt(index); }

    bool Equals(const Position& other) const { return *this == other; }
    friend constexpr bool operator==(const Position&, const Position&) = default;
    friend constexpr auto operator<=>(const Position&, const Position&) = default;

    // Anywhere on the 9 x 11 board, whether or not the level defines the cell.
    bool IsAvailable() const;
    // Inside the running level's used rectangle.
    bool IsRealAvailable() const;
    // Sets the cell to (-1, -1): off the board, but not equal to UnAvailablePos.
    void MakeItUnAvailable() { Set(-1, -1); }

    // dx * dx + dy * dy (no square root).
    static int GetSqrtDistance(const Position& a, const Position& b);
    // The Euclidean distance.
    static float GetDistance(const Position& a, const Position& b);

    // "(x,y)", e.g. "(3,7)".
    std::string ToString() const;

    // A fresh off-board position that no real cell equals: (x + add, y + add) after raising the
    // class-wide counter (which restarts at 1000 once it passes 2,000,000,000).
    Position GetMegaPosition() const;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(x), PJ_FIELD(y)};
};

inline constexpr Position Position::UnAvailablePos{-99999, -99999};

}  // namespace tovanest

template<>
struct std::hash<tovanest::Position> {
    std::size_t operator()(const tovanest::Position& p) const noexcept {
        return std::hash<long long>{}((static_cast<long long>(p.x) << 32) ^ static_cast<unsigned int>(p.y));
    }
};
