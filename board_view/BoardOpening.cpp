/*
 * Finds a cell's opening by counting its void sides first and asking its drop path only when that
 * count is not exactly one.
 */
#include "board_view/BoardOpening.h"

#include "board/GameArea.h"

namespace tovanest {

BoardOpening BoardOpening::Of(const GameArea& area, const Position& cell, bool toGrid) {
    static constexpr int kSides[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    int voids = 0;
    BoardOpening opening;
    for (const auto& side : kSides) {
        if (area.HasGridDatas(cell.x + side[0], cell.y + side[1], false)) continue;
        ++voids;
        // Each void overwrites the last, so the result is meaningful only when a single one was
        // found.
        opening = {Kind::Void, side[0], side[1]};
    }
    if (voids == 1) return opening;
    return PathOf(area, cell, toGrid);
}

BoardOpening BoardOpening::PathOf(const GameArea& area, const Position& cell, bool toGrid) {
    BoardOpening opening;
    if (!GameArea::CheckPosAvailable(cell)) return opening;
    const auto& data = area.GridDatas[cell.x][cell.y];
    if (data == nullptr || data->Path == nullptr) return opening;
    // -1 stands for a cell that nothing feeds, and the next test turns it into Kind::None.
    const int index = toGrid ? data->Path->toGrid : (data->Path->fromGrids.empty() ? -1 : data->Path->fromGrids.front());
    if (index < 0) return opening;
    const Position p = GameArea::GetGamePos(index);
    const int dx = p.x - cell.x;
    const int dy = p.y - cell.y;
    if (dx == 0 && dy == 0) return opening;
    // In the cell's column the vertical direction decides, else the side.
    if (dx == 0) return {Kind::Path, 0, dy > 0 ? 1 : -1};
    // A path cell at offset (2, 3) gives (1, 0): any column difference outweighs the rows.
    return {Kind::Path, dx > 0 ? 1 : -1, 0};
}

}  // namespace tovanest
