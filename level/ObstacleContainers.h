#pragma once

#include <optional>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/hits/HitCommandBoard.h"
#include "level/StageData.h"

namespace tovanest {

class GameArea;

// The board's obstacle containers as the hit commands see them: the records' hits left, the anchor
// of a multi-cell obstacle and whether a record covers a cell. Kinds without a container here
// answer as the plain board does. It reads the board the hit commands run on
// (GridEatingCommand::Area).
class ObstacleContainers : public HitCommandBoard {
public:
    // Gives the board its own copies of the level's containers and writes their footprints.
    static void CopyFromLevel(GameArea& area, const StageData& level);
    // The cell a hit on `cell` is queued at: a multi-cell obstacle's anchor, else the cell itself.
    static Position GetVaildPosition(const GameArea& area, GameElements element, const Position& cell);

    int GetGridElementHp(const Position& cell, GameElements element) override;
    std::optional<int> RecordHpForDuration(GameElements element, const Position& eatCell) override;
    bool HasRecord(GameElements element, const Position& eatCell) override;
};

}  // namespace tovanest
