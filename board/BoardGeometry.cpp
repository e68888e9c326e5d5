#include "board/BoardGeometry.h"

namespace tovanest {

int BoardGeometry::BlockXStart = 0;
int BoardGeometry::BlockXEnd = BoardGeometry::BlockCountX - 1;
int BoardGeometry::BlockYStart = 0;
int BoardGeometry::BlockYEnd = BoardGeometry::BlockCountY - 1;

void BoardGeometry::ResetUsedRect() {
    BlockXStart = 0;
    BlockXEnd = BlockCountX - 1;
    BlockYStart = 0;
    BlockYEnd = BlockCountY - 1;
}

namespace {

struct Step {
    int dx;
    int dy;
};

Step StepOf(TDirection direction) {
    switch (direction) {
        case TDirection::EDir_Up: return {0, -1};
        case TDirection::EDir_Right: return {1, 0};
        case TDirection::EDir_Down: return {0, 1};
        case TDirection::EDir_Left: return {-1, 0};
        case TDirection::EDir_RightUp: return {1, -1};
        case TDirection::EDir_RightDown: return {1, 1};
        case TDirection::EDir_LeftDown: return {-1, 1};
        case TDirection::EDir_LeftUp: return {-1, -1};
        case TDirection::None:
        case TDirection::EDir_InSitu: break;
    }
    return {0, 0};
}

}  // namespace

Position BoardGeometry::GoTo(int x, int y, TDirection direction, int step) {
    const Step s = StepOf(direction);
    return Position(x + s.dx * step, y + s.dy * step);
}

TDirection BoardGeometry::GetOtherDirection(TDirection dir) {
    return static_cast<TDirection>((static_cast<int>(dir) + 2) % 4);
}

TDirection BoardGeometry::GetDirFromPos(const Position& from, const Position& to) {
    if (from.x == to.x && from.y != to.y) return to.y > from.y ? TDirection::EDir_Down : TDirection::EDir_Up;
    if (from.y == to.y && from.x != to.x) return to.x > from.x ? TDirection::EDir_Right : TDirection::EDir_Left;
    if (to.x > from.x) return to.y > from.y ? TDirection::EDir_RightDown : TDirection::EDir_RightUp;
    if (to.x < from.x) return to.y > from.y ? TDirection::EDir_LeftDown : TDirection::EDir_LeftUp;
    return TDirection::EDir_LeftUp;
}

}  // namespace tovanest
