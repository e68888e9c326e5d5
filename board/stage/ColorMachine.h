#pragma once

#include <array>
#include <vector>

#include "board/HitType.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A colour machine: a 2x2 obstacle anchored at `point` with four colour slots, slot j over the
// cell (point.x + j mod 2, point.y + j div 2). Slot j starts filled when j >= `hp`; its colour is
// `dataColors[j]`, or a level colour drawn at set-up when that is None (or missing). A hit of a
// slot's colour fills the first open slot of that colour and credits one unit; a powerful or
// colourless hit fills a drawn open slot. It leaves when the hit that finds every slot filled
// ends. Each of its cells holds a ColorMachine slot with hp 1.
class ColorMachine {
public:
    static constexpr int Size = 2;
    static constexpr int Slots = 4;

    Position point;
    int hp = Slots;
    std::vector<TBlockColor> dataColors;
    // Run-time: the slots filled and the colour each slot plays with.
    std::array<bool, Slots> hits{};
    std::array<TBlockColor, Slots> runColors{};

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp), PJ_FIELD(dataColors)};

    // Writes the footprint and sets the slots (one draw of the board's random source per unset
    // colour, in slot order).
    void InitBlock(GameArea& area);
    // Level editor, with (x, y) as anchor: refused when a cell is not on the board or is covered
    // by another colour machine.
    bool SetData(const GameArea& area, int x, int y, int hpValue, const std::vector<TBlockColor>& colours);
    bool InRange(int x, int y) const;
    // Some open slot has the colour.
    bool CanHit(TBlockColor color) const;
    bool CollectAllColor() const;
    // Open slots.
    int GetCurrentHP() const;
    // The colour of a drawn open slot (one draw, also when none is open: slot 0 then).
    TBlockColor HitRandomColor(GameArea& area) const;
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor color);
    void EatBlockEnd(GameArea& area) const { DestroyBlock(area); }
    void DestroyBlock(GameArea& area) const;
    void PlayCollectEffect(ObstacleHitServices& services, int slotIndex, bool credited) const;
    // The cell slot j lies over.
    Position SlotCell(int j) const { return Position(point.x + j % Size, point.y + j / Size); }
};

// The level's ColorMachine records, in list order.
class ListColorMachine : public RecordList<ListColorMachine, ColorMachine, "colorMachines"> {
public:
    std::vector<ColorMachine> colorMachines;
    static constexpr auto kRecords = &ListColorMachine::colorMachines;

    void InitData(GameArea& area);
    // Level editor: replaces a machine with the same anchor, or appends; the copy sets itself up.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const ColorMachine& block);
    // Level editor: the machine anchored at the cell empties its cells and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    // The machine anchored at the cell.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType, TBlockColor color);
    // A machine anchored at the cell with every slot filled empties its cells and leaves the list.
    void EatBlockEnd(GameArea& area, int x, int y);
    // The machine covering the cell.
    ColorMachine* GetBlock(int x, int y);
    const ColorMachine* GetBlock(int x, int y) const;
    // Open slots of every machine (the goal totals).
    int GetCurrentHP() const;
    void ClearBlocks() { colorMachines.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListColorMachine);
