// The free-cell lists the growing obstacles take their cells from.

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"

namespace tovanest {

// Rebuilds the three free-cell lists from scratch and sorts each cell by the piece on it: bombs,
// plain blocks, and the remaining kinds. The scan covers the playable rectangle clipped to the
// board arrays, and a cell without a piece or grid data enters no list. Entries are packed cell
// indices that describe the board at this call, so they go stale once pieces move.
void GameArea::RefreshPublicCanUsePosList() {
    m_normalPosList.clear();
    m_bombPosList.clear();
    m_specialBlockPosList.clear();
    const int pieceLayer = GetElementLayerIndex(GameElements::Block);
    const int x0 = std::max(BoardGeometry::BlockXStart, 0);
    const int x1 = std::min(BoardGeometry::BlockXEnd, Width - 1);
    const int y0 = std::max(BoardGeometry::BlockYStart, 0);
    const int y1 = std::min(BoardGeometry::BlockYEnd, Height - 1);
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const GameBlock* piece = m_blocks[x][y];
            if (piece == nullptr || !HasGridDatas(x, y, false)) continue;
            // A piece under anything on the layers above its own is not free.
            const auto& grids = GridDatas[x][y]->Grids;
            bool covered = false;
            for (std::size_t layer = static_cast<std::size_t>(pieceLayer) + 1; layer < grids.size(); ++layer)
                covered = covered || grids[layer].element != GameElements::None;
            if (covered) continue;
            const int index = Position::ToInt(x, y);
            // The bomb test comes first, so a kind that both tests accept lands in the bomb list
            // alone.
            if (GameRule::IsBomb(piece->Element())) {
                m_bombPosList.insert(index);
            } else if (GameRule::IsBlock(piece->Element())) {
                m_normalPosList.insert(index);
            } else {
                m_specialBlockPosList.insert(index);
            }
        }
    }
}

}  // namespace tovanest
