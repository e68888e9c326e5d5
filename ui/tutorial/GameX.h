#pragma once

namespace tovanest {

// A board column of a tutorial target (the 9 columns). The numbers are stored in the tutorial
// data; `None` means no cell.
enum class GameX : int { None = -1, x0 = 0, x1 = 1, x2 = 2, x3 = 3, x4 = 4, x5 = 5, x6 = 6, x7 = 7, x8 = 8 };

}  // namespace tovanest
