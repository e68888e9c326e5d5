#pragma once

#include <string>

namespace tovanest {

// Index into a cell's flag array in the level's cell settings; a flag is set when its entry is
// above 0.
enum class GridFlag : int {
    Generate = 0,     // the cell receives a piece when the board is first filled
    Exit = 1,
    Portal = 2,       // the cell is a portal exit for falling pieces
    FruitExit = 3,
    SpBoxTarget = 4,
    Max = 5,          // length of the flag array
};

std::string ToString(GridFlag flag);

}  // namespace tovanest
