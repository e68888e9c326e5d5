#pragma once

#include <vector>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "framework/data/RecordList.h"
#include "board/stage/CollectItem.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A curtain: the rectangle it covers (top-left and bottom-right cells, both included) and its own
// goal. While it stands every covered cell holds a Curtain slot (hp 1) on the top layer, so no hit
// reaches anything under it; it changes only through goal credit: units that fit its open goal
// are claimed by it (goal currentNum) wherever they leave the board, fly to its view and arrive
// one by one (goal temp_currentNum).
class Curtain {
public:
    Position pointStart{1, 1};
    Position pointEnd{1, 1};
    CollectItem collectItem;

    // Run time, never stored: the view has laid itself out; a unit arrived and the view has not
    // shown it yet (the view clears it).
    bool inited = false;
    bool needProcessCollect = false;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(pointStart), PJ_FIELD(pointEnd), PJ_FIELD(collectItem)};

    Curtain() = default;
    // A copy of the corners and the goal; the run-time flags start cleared.
    Curtain(const Curtain& other) : pointStart(other.pointStart), pointEnd(other.pointEnd), collectItem(other.collectItem) {}
    Curtain& operator=(const Curtain& other) {
        pointStart = other.pointStart;
        pointEnd = other.pointEnd;
        collectItem = other.collectItem;
        inited = false;
        needProcessCollect = false;
        return *this;
    }
    Curtain(Curtain&&) = default;
    Curtain& operator=(Curtain&&) = default;

    // Writes the footprint: columns outer, rows inner.
    void InitBlock(GameArea& area) const;
    bool InRange(int x, int y) const;
    // Whether the curtain takes a unit of (element, colour): its goal is open and names the
    // element; plain pieces also match the goal's colour (None: any), boxes match by having a
    // colour or not; other kinds ignore the colour.
    bool IsTarget(GameElements element, TBlockColor color) const;
    // One claimed unit has arrived: counts it for the view. A unit landing after the curtain has
    // left the board is dropped.
    void OnCollect(GameArea& area, ObstacleHitServices& services);
    // Every claimed unit has arrived: the curtain is due to open.
    bool NeedDestory() const;
    // The opening: its effects, then the two closing presets; when the view's "Close" child has
    // played its own, the curtain is removed (DestroyBlock).
    void Open(GameArea& area, ObstacleHitServices& services) const;
    // Removal: the curtain leaves the board's list and empties its cells, then the board refills
    // once and looks for matches. This record is gone afterwards.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services) const;
    // Empties the Curtain slot of every covered cell, in the order of InitBlock.
    void RemoveBlock(GameArea& area) const;
};

// The level's Curtain records, in list order (the first record covering a cell wins).
class ListCurtain : public RecordList<ListCurtain, Curtain, "curtains"> {
public:
    std::vector<Curtain> curtains;
    static constexpr auto kRecords = &ListCurtain::curtains;

    // Writes every curtain's footprint, in list order.
    void InitData(GameArea& area) const;
    bool InRange(int x, int y) const;
    Curtain* GetBlock(int x, int y);
    const Curtain* GetBlock(int x, int y) const;
    // The curtain that receives a unit: the first (list order) with an open goal for the element
    // whose colour fits; for kinds without a matching colour the first with an open goal.
    Curtain* GetBlock(GameElements element, TBlockColor color);
    bool IsTarget(GameElements element, TBlockColor color) const;
    // The first curtain covering the cell leaves the list and empties its cells; its anchor's
    // views are redrawn and the colours the board still needs rebuilt.
    void RemoveBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    void ClearBlocks() { curtains.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListCurtain);
