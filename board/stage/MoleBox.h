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

// A mole box: a 2x2 obstacle anchored at `position` with `hp` hits left that heals. After a move in
// which it was not hit it gains one hit back, up to its maximum of 4. It breaks inside the hit's
// start (its four cells are emptied at once) and stays in its list with hp 0 afterwards. While it
// stands, each of its cells holds a MoleBox slot with hp 1 (presence only).
class MoleBox {
public:
    static constexpr int Size = 2;

    MoleBox() = default;
    // A copy starts the move afresh (not hit).
    MoleBox(const MoleBox& other) : position(other.position), hp(other.hp) {}
    MoleBox& operator=(const MoleBox& other) {
        position = other.position;
        hp = other.hp;
        HasBlow = false;
        return *this;
    }

    Position position;
    int hp = DefaultHp();
    // Not stored: hit since the last spent move, or already healed in this move.
    bool HasBlow = false;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp)};

    static int DefaultHp();
    // Writes the footprint into the four cells' slots.
    void InitBlock(GameArea& area);
    bool IsRange(int x, int y) const;
    // Level-editor placement with (x, y) as anchor: refused when a footprint cell is not on the
    // board or is already covered by a mole box of the board's container.
    bool SetData(GameArea& area, int x, int y, int hpValue);
    // One hit: the goal is credited at the last one, which empties the four cells at once.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services);
    // The check at rest after a move: a standing box that was not hit heals by one, unless the
    // first piece in its footprint is being eaten.
    void CheckMoleState(const GameArea& area, ObstacleHitServices& services);
    void ChangeState() { HasBlow = false; }
    void DestroyBlock(GameArea& area) const;
};

// The level's MoleBox records, in list order (the first record covering a cell wins). Broken boxes
// stay in the list.
class ListMoleBox : public RecordList<ListMoleBox, MoleBox, "moleBox"> {
public:
    std::vector<MoleBox> moleBox;
    static constexpr auto kRecords = &ListMoleBox::moleBox;

    bool IsNullList() const { return moleBox.empty(); }
    void InitData(GameArea& area);
    // Level editor: appends a copy of the record, writes its footprint and refreshes its anchor.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const MoleBox& block);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    // A mole box has done everything in its start step.
    void EatBlockEnd() {}
    bool IsRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    // The check at rest, on every box in list order.
    void CheckMoleBox(const GameArea& area, ObstacleHitServices& services);
    // A spent move: no box has been hit in it yet.
    void ChangeMoleBox();
    // Level editor: the box covering the cell empties its slots and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    void ClearBlock() { moleBox.clear(); }
    MoleBox* GetBlock(int x, int y);
    const MoleBox* GetBlock(int x, int y) const;
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListMoleBox);
