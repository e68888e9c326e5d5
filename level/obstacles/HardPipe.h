#pragma once

#include <vector>

#include "board/Position.h"
#include "board/TDirection.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A hard pipe: a strip fastened at its anchor `point` and running `coverLength` cells further in
// `growDir`. Each of its cells holds a HardPipe slot with hp 1 (presence only); the hits left are
// `coverLength`. Every hit strips the far end; the hit that strips the last cell beyond the anchor
// removes the strip and counts it toward its goal.
class HardPipe {
public:
    Position point;
    TDirection growDir = TDirection::EDir_Up;
    int coverLength = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(growDir), PJ_FIELD(coverLength)};

    // Writes the footprint's slots, anchor first.
    void InitBlock(GameArea& area) const;
    // Level editor: refused when (x, y) is not a board cell or already holds this kind.
    bool SetData(const GameArea& area, int x, int y, int length, TDirection dir);
    bool InRange(int x, int y) const;
    // The footprint cells, anchor first.
    std::vector<Position> GetAllCoverPos() const;
    // A hit starts: the far-end cell loses its slot (the hits left drop at the end).
    void EatBlockStart(GameArea& area, ObstacleHitServices& services) const;
    // A hit ends: one hit less; the last one credits the goal and removes the anchor's slot.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services);
    void PlayCollectEffect(ObstacleHitServices& services) const;
    void DestroyBlock(GameArea& area, ObstacleHitServices& services) const;
};

// The level's HardPipe records, in list order (the first record covering a cell wins). The board
// holds its own copy; a strip with no hits left leaves the list.
class ListHardPipe : public RecordList<ListHardPipe, HardPipe, "hardPipes"> {
public:
    std::vector<HardPipe> hardPipes;
    static constexpr auto kRecords = &ListHardPipe::hardPipes;

    void InitData(GameArea& area) const;
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const HardPipe& block);
    // Level editor: the first record anchored at the cell leaves the list and empties its anchor.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    bool InRange(int x, int y) const { return GetOrginalBlock(x, y) != nullptr; }
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) const;
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    // The first record anchored at the cell.
    const HardPipe* GetBlock(int x, int y) const;
    // The first record covering the cell.
    const HardPipe* GetOrginalBlock(int x, int y) const;
    void ClearBlocks() { hardPipes.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListHardPipe);
