#pragma once

#include "board/GameArea.h"

namespace tovanest::stage {

// The level editor's placement test of a square obstacle: every cell of the size x size square
// anchored at (x, y) is defined on the board and none is covered already (`covered(cx, cy)`).
class SquareFootprint {
public:
    template<class Covered>
    static bool Free(const GameArea& area, int x, int y, int size, Covered covered) {
        for (int cx = x; cx < x + size; ++cx)
            for (int cy = y; cy < y + size; ++cy)
                if (!area.HasGridDatas(cx, cy, false) || covered(cx, cy)) return false;
        return true;
    }
};

}  // namespace tovanest::stage
