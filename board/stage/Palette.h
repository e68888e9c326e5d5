#pragma once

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

// A palette: a one-cell obstacle with five colour slots, slot i for colour i + 1 (`hitColors[i]`
// true: already filled in the level file; a file may hold fewer than five). A hit fills the slot
// of its colour; a powerful or colourless hit a drawn open one; colours outside 1 .. 5 fill
// nothing. It leaves, crediting one unit, when the hit that finds every slot filled ends. Its cell
// holds a Palette slot with hp 1.
class Palette {
public:
    static constexpr int Colours = 5;

    Position point;
    std::vector<bool> hitColors;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hitColors)};

    // Writes the slot; the colours become exactly five (missing ones open).
    void InitBlock(GameArea& area);
    // Level editor: refused when the cell is not on the board or already holds a palette.
    bool SetData(const GameArea& area, int x, int y);
    bool CollectAllColor() const;
    int GetCurrentHP() const;
    // A drawn open colour number; Color1 (and no draw) when none is open.
    TBlockColor GetRandomColor(GameArea& area) const;
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor color);
    // The completed palette credits its goal (or plays its hide animation), then leaves its cell.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services) const;
    void DestoryBlock(GameArea& area, ObstacleHitServices& services) const;
    void PlayEatEffect(ObstacleHitServices& services) const;

private:
    bool Filled(int i) const { return i < static_cast<int>(hitColors.size()) && hitColors[static_cast<std::size_t>(i)]; }
};

// The level's Palette records, in list order.
class ListPalette : public RecordList<ListPalette, Palette, "palettes"> {
public:
    std::vector<Palette> palettes;
    static constexpr auto kRecords = &ListPalette::palettes;

    void InitData(GameArea& area);
    // Level editor: a copy of the palette writes its slot and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const Palette& block);
    // Level editor: the palette on the cell leaves it and the list.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType, TBlockColor color);
    // A palette on the cell with every slot filled leaves the list, then runs its end step.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    Palette* GetBlock(int x, int y);
    const Palette* GetBlock(int x, int y) const;
    void ClearBlocks() { palettes.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListPalette);
