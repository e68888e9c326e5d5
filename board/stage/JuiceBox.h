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

// A juice box: a 2x2 cupboard anchored at `point` with a cover and `hp` bottles. Its hits are
// queued at the cell they aim at, so one action may reach it on each of its cells; while the cover
// is shut only one hit of the first action that reaches it is let through, and that hit opens it.
// Every later hit takes a bottle toward the goal; the box goes when the emptying hit ends. Each of
// its cells holds a JuiceBox slot with hp 1.
class JuiceBox {
public:
    static constexpr int Size = 2;
    static constexpr int MaxHp = 10;

    Position point;
    int hp = MaxHp;
    // Run-time: the cover is open; the action allowed to open it (after opening a token that no
    // action has).
    bool firstHitted = false;
    Position firstActionPos = Position::UnAvailablePos;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

    // The door gate, asked when a hit of the action at `actionPos` is sent: false drops it.
    bool HasOpenDoor(const Position& actionPos);
    void InitBlock(GameArea& area) const;
    // Level editor, with (x, y) as anchor: refused when a cell of the footprint is not on the
    // board or is covered by another JuiceBox of the board's container.
    bool SetData(const GameArea& area, int x, int y, int hpValue);
    bool InRange(int x, int y) const;
    // One hit: opens the cover, or takes a bottle.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services);
    // The end of the emptying hit: the break effect, then the cells are emptied.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services) const;
    void DestroyBlock(GameArea& area) const;
    void PlayCollectEffect(ObstacleHitServices& services, int bottleIndex) const;
    void PlayEatEffect(ObstacleHitServices& services) const;
    void PlayOpenEffect(ObstacleHitServices& services) const;
};

// The level's JuiceBox records, in list order (the first record covering a cell wins).
class ListJuiceBox : public RecordList<ListJuiceBox, JuiceBox, "juiceBoxs"> {
public:
    std::vector<JuiceBox> juiceBoxs;
    static constexpr auto kRecords = &ListJuiceBox::juiceBoxs;

    // Writes every footprint; the copies start shut, with no action remembered.
    void InitData(GameArea& area);
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const JuiceBox& block);
    // Level editor: the record covering the cell empties its cells and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    // An empty box covering the cell leaves the list and empties its cells.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    JuiceBox* GetBlock(int x, int y);
    const JuiceBox* GetBlock(int x, int y) const;
    void ClearBlocks() { juiceBoxs.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListJuiceBox);
