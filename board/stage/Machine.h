#pragma once

#include <vector>

#include "board/GameElements.h"
#include "board/Position.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A machine: a 2x2 washing machine anchored at `point` with `hp` hits. Every hit takes one; the
// breaking hit credits the machine and four foam units, and when it ends the machine lays foam
// (hp 1) over the 4x4 area around it, raising the foam goal per foam laid. Each of its cells holds
// a Machine slot with hp 1.
class Machine {
public:
    static constexpr int Size = 2;

    Position point;
    int hp = 4;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

    void InitBlock(GameArea& area) const;
    // Level editor, with (x, y) as anchor: refused when a cell of the footprint is not on the
    // board or is covered by another Machine of the board's container.
    bool SetData(const GameArea& area, int x, int y, int hpValue);
    bool InRange(int x, int y) const;
    // The elements that keep foam off a cell.
    static const std::vector<GameElements>& FoamUnEffectRule();
    void PlayCollectEffect(ObstacleHitServices& services) const;
    // One hit; the breaking hit credits the goal.
    void EatBlockStart(ObstacleHitServices& services, GameArea& area);
    // The end of the breaking hit: the cells are emptied, then foam is laid around.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services) const;
    void DestroyBlock(GameArea& area) const;
    void PlayEatEffect(ObstacleHitServices& services) const;
    // Lays foam over the defined cells of the 4x4 area around the footprint.
    void GenerateFoam(GameArea& area, ObstacleHitServices& services) const;
};

// The level's Machine records, in list order (the first record covering a cell wins). A broken
// record leaves the list when its breaking hit ends.
class ListMachine : public RecordList<ListMachine, Machine, "machines"> {
public:
    std::vector<Machine> machines;
    static constexpr auto kRecords = &ListMachine::machines;

    void InitData(GameArea& area) const;
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const Machine& block);
    // Level editor: the record covering the cell empties its cells and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    Machine* GetBlock(int x, int y);
    const Machine* GetBlock(int x, int y) const;
    void ClearBlocks() { machines.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListMachine);
