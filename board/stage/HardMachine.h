#pragma once

#include <vector>

#include "board/HitType.h"
#include "board/Position.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A hard machine: a 2x2 obstacle anchored at its top-left cell `point`, with `hp` hits left.
// Only powerful hits reach it; it loses one hit per hit and counts toward its goal when it breaks.
// While it stands, each of its four cells holds a HardMachine slot with hp 1 (presence only: the
// hits left live here).
class HardMachine {
public:
    static constexpr int Size = 2;

    Position point;
    int hp = DefaultHp();

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

    // Writes the footprint into the four cells' slots.
    void InitBlock(GameArea& area) const;
    // Level-editor placement with (x, y) as anchor: refused when a footprint cell is not on the
    // board or is already covered by a hard machine of the board's container.
    bool SetData(GameArea& area, int x, int y, int hpValue);
    bool InRange(int x, int y) const;
    // Applies one hit; the hit type does not change what a hard machine does.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType);
    // The hit's end: refreshes the anchor's views when hits are left, then empties the slots.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services);
    void DestroyBlock(GameArea& area) const;
    void PlayCollectEffect(ObstacleHitServices& services) const;
    void PlayEatEffect(ObstacleHitServices& services) const;

private:
    static int DefaultHp();
};

// The level's HardMachine records, in list order (the first record covering a cell wins). The board
// holds its own copy; a record that leaves the list is dropped.
class ListHardMachine : public RecordList<ListHardMachine, HardMachine, "hardMachines"> {
public:
    std::vector<HardMachine> hardMachines;
    static constexpr auto kRecords = &ListHardMachine::hardMachines;

    // Writes every record's footprint, in list order.
    void InitData(GameArea& area) const;
    // Level editor: appends a copy of the record, writes its footprint and refreshes its anchor.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const HardMachine& block);
    bool InRange(int x, int y) const;
    // Level editor: the first record covering the cell empties its slots and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType);
    // A broken record covering the cell leaves the list and then runs its end step; a record with
    // hits left is not touched.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    HardMachine* GetBlock(int x, int y);
    const HardMachine* GetBlock(int x, int y) const;
    void ClearBlocks() { hardMachines.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListHardMachine);
