#pragma once

#include <string>

namespace tovanest {

// A direction on the board. Rows grow downwards, so "up" is y - 1.
enum class TDirection : int {
    None = -2,           // no step
    EDir_InSitu = -1,    // in place, no step
    EDir_Up = 0,         // y - 1
    EDir_Right = 1,      // x + 1
    EDir_Down = 2,       // y + 1
    EDir_Left = 3,       // x - 1
    EDir_RightUp = 4,    // x + 1, y - 1
    EDir_RightDown = 5,  // x + 1, y + 1
    EDir_LeftDown = 6,   // x - 1, y + 1
    EDir_LeftUp = 7,     // x - 1, y - 1
};

std::string ToString(TDirection direction);

}  // namespace tovanest
