#pragma once

#include "board/Position.h"

namespace tovanest {

class GameArea;

// Which way a cell opens toward where its pieces come from or go to: its only void side
// neighbour (above, right, below, left: without cell data), else the first cell its drop path
// is fed from. (dx, dy) points from the cell to that neighbour or path cell; rows grow downward.
struct BoardOpening {
    enum class Kind { None, Void, Path };
    Kind kind = Kind::None;
    int dx = 0;
    int dy = 0;

    // With `toGrid` the path cell is where the cell's pieces go, else the first cell they come from.
    static BoardOpening Of(const GameArea& area, const Position& cell, bool toGrid = false);
    // The drop path's direction alone (Kind::None without one).
    static BoardOpening PathOf(const GameArea& area, const Position& cell, bool toGrid);
};

}  // namespace tovanest
