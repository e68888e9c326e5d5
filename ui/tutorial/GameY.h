#pragma once

namespace tovanest {

// A board row of a tutorial target (the 11 rows). The numbers are stored in the tutorial data;
// `None` means no cell.
enum class GameY : int {
    None = -1,
    y0 = 0,
    y1 = 1,
    y2 = 2,
    y3 = 3,
    y4 = 4,
    y5 = 5,
    y6 = 6,
    y7 = 7,
    y8 = 8,
    y9 = 9,
    y10 = 10,
};

}  // namespace tovanest
