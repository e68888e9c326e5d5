#pragma once

#include <array>
#include <optional>
#include <utility>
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

// A four flower: a one-cell obstacle with four different level colours drawn at set-up, the first
// 4 - `hp` of them already filled. A hit of an open colour fills it and credits one unit (the
// flower icon flies to the goal); a powerful or colourless hit fills a drawn open colour. It leaves
// when the hit that finds every colour filled ends. Its cell holds a FourFlower slot whose hp is
// the stored `hp`. A level of fewer than four colours gives it no colours: it takes no coloured
// hit, and the first hit that reaches it removes it without credit.
class FourFlower {
public:
    static constexpr int Colours = 4;
    using ColorMap = std::vector<std::pair<TBlockColor, bool>>;

    Position point;
    int hp = Colours;
    // Run-time: colour -> filled, in the order drawn (empty on a level of fewer than 4 colours).
    ColorMap hitColors;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

    void InitBlock(GameArea& area);
    // Level editor: refused when the cell is not on the board, already holds a four flower of
    // that hp, or the level has fewer than four colours; otherwise draws the colours.
    bool SetData(GameArea& area, int x, int y, int hpValue);
    // Draws the four colours with the board's random source; none below four level colours.
    static std::optional<ColorMap> RandomColorOnInit(GameArea& area, int hpValue);
    bool CanHit(TBlockColor color) const;
    bool CollectAllColor() const;
    int GetCurrentHP() const;
    // A drawn open colour; None (and no draw) when none is open.
    TBlockColor HitRandomColor(GameArea& area) const;
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor color);
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services) const { DestroyBlock(area, services); }
    void DestroyBlock(GameArea& area, ObstacleHitServices& services) const;
    void PlayCollectEffect(ObstacleHitServices& services, TBlockColor color) const;
};

// The level's FourFlower records, in list order.
class ListFourFlower : public RecordList<ListFourFlower, FourFlower, "fourFlowers"> {
public:
    std::vector<FourFlower> fourFlowers;
    static constexpr auto kRecords = &ListFourFlower::fourFlowers;

    void InitData(GameArea& area);
    // Level editor: replaces a flower on the same cell, or appends; the copy sets itself up.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const FourFlower& block);
    // Level editor: the flower on the cell leaves it and the list.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType, TBlockColor color);
    // A flower on the cell with every colour filled empties its slot and leaves the list.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    FourFlower* GetBlock(int x, int y);
    const FourFlower* GetBlock(int x, int y) const;
    // Open colours of every flower (the goal totals).
    int GetCurrentHP() const;
    void ClearBlocks() { fourFlowers.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListFourFlower);
