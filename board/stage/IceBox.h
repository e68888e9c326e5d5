#pragma once

#include <vector>

#include "board/Position.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// An ice box: a 2x2 box anchored at `point` with `hp` hits. Every hit takes one; the breaking hit
// credits the ice box, and when it ends the box lays ice (hp 2) over the 4x4 area around it,
// raising the ice goal per cell that had no ice. Each of its cells holds an IceBox slot with hp 1.
class IceBox {
public:
    static constexpr int Size = 2;

    Position point;
    int hp = 5;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

    void InitBlock(GameArea& area) const;
    // Level editor, with (x, y) as anchor: refused when a cell of the footprint is not on the
    // board or is covered by another IceBox of the board's container.
    bool SetData(const GameArea& area, int x, int y, int hpValue);
    bool InRange(int x, int y) const;
    // Whether the cell lies in the 4x4 area around the footprint.
    bool InIceRange(int x, int y) const;
    // One hit; the breaking hit credits the goal.
    void EatBlockStart(ObstacleHitServices& services, GameArea& area);
    // The end of the breaking hit: the cells are emptied, then ice is laid around.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services) const;
    void DestroyBlock(GameArea& area) const;
    void PlayEatEffect(ObstacleHitServices& services) const;
    // Lays ice over the defined cells of the 4x4 area around the footprint.
    void GenerateIce(GameArea& area, ObstacleHitServices& services) const;
};

// The level's IceBox records, in list order (the first record covering a cell wins). A broken
// record leaves the list when its breaking hit ends.
class ListIceBox : public RecordList<ListIceBox, IceBox, "IceBoxs"> {
public:
    std::vector<IceBox> IceBoxs;
    static constexpr auto kRecords = &ListIceBox::IceBoxs;

    void InitData(GameArea& area) const;
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const IceBox& block);
    // Level editor: the record covering the cell empties its cells and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    IceBox* GetBlock(int x, int y);
    const IceBox* GetBlock(int x, int y) const;
    void ClearBlocks() { IceBoxs.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListIceBox);
