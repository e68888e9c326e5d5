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

// A bowling box: a 2x2 wardrobe anchored at `boxPosition` with a door and six pins. `hp` 7: the
// door is shut (only powerful hits open it, crediting nothing); 6 .. 1: that many pins left, one
// pin per hit toward the goal; 0: empty, removed when the emptying hit ends. Each of its cells
// holds a BowlingBox slot with hp 1.
class BowlingBox {
public:
    static constexpr int Size = 2;
    static constexpr int ShutHp = 7;

    Position boxPosition;
    int hp = ShutHp;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(boxPosition), PJ_FIELD(hp)};

    void InitBlock(GameArea& area) const;
    // Level editor, with (x, y) as anchor: refused when a cell of the footprint is not on the
    // board or is covered by another BowlingBox of the board's container.
    bool SetData(const GameArea& area, int x, int y, int hpValue);
    bool IsRange(int x, int y) const;
    bool IsOpenBowlingDoor() const { return hp < ShutHp; }
    // One hit, at the anchor (x, y): opens the door, or takes a pin.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType);
    // An empty box empties its four cells.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services) const;
    // The pin taken with `hpBefore` pins left flies to the goal.
    void PlayCollectEffect(ObstacleHitServices& services, int hpBefore) const;
    void PlayOpenBoxEffect(ObstacleHitServices& services) const;
    void PlayEatEffect(ObstacleHitServices& services) const;
    void DestroyBlock(GameArea& area) const;
    // The sprite of the pin taken with `hpBefore` pins left ("" outside 1 .. 6).
    static const char* PinSprite(int hpBefore);
};

// The level's BowlingBox records, in list order (the first record covering a cell wins).
class ListBowlingBox : public RecordList<ListBowlingBox, BowlingBox, "Bowlings"> {
public:
    std::vector<BowlingBox> Bowlings;
    static constexpr auto kRecords = &ListBowlingBox::Bowlings;

    void InitData(GameArea& area) const;
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const BowlingBox& block);
    // Level editor: the record covering the cell empties its cells and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    bool IsRange(int x, int y) const { return GetBowlingBox(x, y) != nullptr; }
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType);
    // An empty box covering the cell leaves the list, then empties its cells.
    void EatBloackEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    void ClearBlock() { Bowlings.clear(); }
    BowlingBox* GetBowlingBox(int x, int y);
    const BowlingBox* GetBowlingBox(int x, int y) const;
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListBowlingBox);
