/*
 * Turns fractional column and row numbers into board units and pairs of cells into directions, on
 * class-wide state that the start of a level rewrites.
 */
#include "board/BoardGeometry.h"

#include <cstddef>

#include "board/MatchConfig.h"

namespace tovanest {

int BoardGeometry::BlockXStart = 0;
int BoardGeometry::BlockXEnd = BoardGeometry::BlockCountX - 1;
int BoardGeometry::BlockYStart = 0;
int BoardGeometry::BlockYEnd = BoardGeometry::BlockCountY - 1;

// With no gap and gameAreaX at 0, column 2 is centred at 110 * 2 + 55 = 275.
float BoardGeometry::GetXPos(float x) {
    return gameAreaX + (BLOCKWIDTH + MatchConfig::Instance().BLOCKOFFSET) * x + BLOCKWIDTHHALF;
}

float BoardGeometry::GetYPos(float y) {
    return gameAreaY + (BLOCKHEIGHT + MatchConfig::Instance().BLOCKOFFSET) * y + BLOCKHEIGHTHALF;
}

int BoardGeometry::GetLayerDepth(int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= LayerDepths.size()) return 0;
    return LayerDepths[static_cast<std::size_t>(layer)];
}

void BoardGeometry::ResetUsedRect() {
    BlockXStart = 0;
    BlockXEnd = BlockCountX - 1;
    BlockYStart = 0;
    BlockYEnd = BlockCountY - 1;
}

// Holds for the straight directions 0 to 3 only: Left, 3, gives 5 % 4 = 1, Right.
TDirection BoardGeometry::GetOtherDirection(TDirection dir) {
    return static_cast<TDirection>((static_cast<int>(dir) + 2) % 4);
}

TDirection BoardGeometry::GetDirFromPos(const Position& from, const Position& to) {
    if (from.x == to.x && from.y != to.y) return to.y > from.y ? TDirection::EDir_Down : TDirection::EDir_Up;
    if (from.y == to.y && from.x != to.x) return to.x > from.x ? TDirection::EDir_Right : TDirection::EDir_Left;
    // Only diagonals and equal cells get here, and slope is ignored: (0, 0) to (5, 1) is
    // EDir_RightDown.
    if (to.x > from.x) return to.y > from.y ? TDirection::EDir_RightDown : TDirection::EDir_RightUp;
    if (to.x < from.x) return to.y > from.y ? TDirection::EDir_LeftDown : TDirection::EDir_LeftUp;
    return TDirection::EDir_LeftUp;
}

}  // namespace tovanest
