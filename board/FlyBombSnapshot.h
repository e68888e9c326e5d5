#pragma once

#include <array>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/FlyBombGridSnapShot.h"
#include "board/GameElements.h"
#include "board/Position.h"

namespace tovanest {

class GameArea;

// The fly bombs' view of the running board: per cell the obstacle target it offers and how many
// planes aim at it now, and the target choice of a plane from them. Targets are read from the
// running level's board (BoardHost::Current()); without one every choice finds nothing.
//
// A live cell is defined by the level, on the board and not under a curtain. Every scan walks the
// used rectangle column by column, each column from the top, and every random choice is one draw
// of the board's seeded source over the list built in that order. Cell indices are x + 9 * y.
class FlyBombSnapshot {
public:
    using GridSnapShot = FlyBombGridSnapShot;
    template <class T>
    using Grid = std::array<std::array<T, BoardGeometry::BlockCountY>, BoardGeometry::BlockCountX>;  // [x][y]

    // Per cell: the obstacle target it offers.
    Grid<GridSnapShot> gridSnapshot{};
    // The weight of the first piece tier in the last choice (set by GetBlockFirstPos).
    int blockFirstPriorityCount = 0;
    // Per cell: planes aiming at it now (planes, not hits).
    Grid<int> aimingPosCount{};

    // The running level's board, or none.
    static GameArea* Board();

    // ClearGridArray, then RefreshGridSnapshot on every cell of the used rectangle.
    void TakeAllGridSnapshot();
    // The cell's top hittable obstacle above the piece layer, else the top one below it, offers its
    // hits left at its anchor (a multi-cell obstacle offers them once), weighted by its fly-bomb
    // score; anything else offers nothing.
    void RefreshGridSnapshot(int x, int y);
    // The cell offers no obstacle target.
    void ClearGridSnapshot(int x, int y);
    // No cell of the used rectangle offers an obstacle target / is aimed at.
    void ClearGridArray();
    void ClearAimingPos();
    // One hit on the cell's obstacle is done: one hit less (it may go below 0). A juice box counts
    // at the anchor of the box covering the cell, and not at all when none covers it.
    void ReduceGridSnapshot(int x, int y, GameElements element);
    // The anchor of the big obstacle of that kind covering the cell; the no-cell value for other
    // kinds or when no record covers the cell.
    Position GetBigBlockRealPos(int x, int y, GameElements element) const;
    // One plane more / less aims at the cell; nothing for an index off the board.
    void AddAimingPos(int index);
    void ReduceAimingPos(int index);
    int AimingCount(const Position& cell) const;

    // Cells of the used rectangle whose aims are below their hits left and whose score can be
    // drawn (above 0).
    int GetGridListAvaliableCount() const;
    // One of those cells, each entered as often as its score; -1 when there is none.
    int GetGridListRandomAvaliablePos();

    // The target of a plain plane: the first piece tier and the obstacles compete by their
    // weights; without either, the colour pieces still to collect, then the pieces under fruits,
    // then any piece. The no-cell value when nothing is left.
    Position GetPos();
    // The target of a plane carrying a line or a bomb: the cell where it removes most of what
    // counts, else the pieces under fruits, else any piece.
    Position GetSpecialPos(GameElements special);

    // The piece tiers; each answers a cell index or -1.
    // Piece obstacles (neither plain pieces nor specials), each entered as often as its score,
    // less one entry per plane aiming at its cell.
    int GetBlockFirstPos();
    // Plain pieces of a colour still to collect that no plane aims at.
    int GetBlockSecondPos();
    // Pieces below a fruit or chess piece down to the next fruit, chess piece or special, that no
    // plane aims at.
    int GetBlockThirdPos();
    // Any piece that a hit can remove and no plane aims at.
    int GetBlockNormalPos();
    // The live cells holding a fruit or a chess piece that is resting, falling or changing
    // (valid until the next call).
    const std::vector<int>& GetFruitList();

private:
    // A draw from the list; -1 when it is empty.
    int Draw(const std::vector<int>& list);
    // The candidates of a plane carrying a special, in scan order.
    void CollectSpecialCandidates(GameArea& area);
    // The fruit cells with most pieces below them (a bomb's fallback), drawn; -1 when none.
    int GetMostCoveredFruitPos(GameArea& area);

    // Scratch lists, kept so that repeated choices do not allocate.
    std::vector<int> m_list;
    std::vector<int> m_fruits;
    std::vector<int> m_candidates;
    std::vector<int> m_best;
};

}  // namespace tovanest
