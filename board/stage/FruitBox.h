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

// A fruit box (flowerbed): a 2x2 obstacle anchored at `point` with `hp` hits left. At its last hit
// it turns up to three plain pieces of the board into fruit, drawn from the topmost rows first;
// fruit it cannot make is credited to the fruit goal when the box is removed. While it stands,
// each of its cells holds a FruitBox slot with hp 1 (presence only).
class FruitBox {
public:
    static constexpr int Size = 2;
    // The fruit one box makes.
    static constexpr int GenFruitCount = 3;

    FruitBox() = default;
    // A copy starts with no fruit cells chosen.
    FruitBox(const FruitBox& other) : point(other.point), hp(other.hp) {}
    FruitBox& operator=(const FruitBox& other) {
        point = other.point;
        hp = other.hp;
        genPos.clear();
        tmpContainer.clear();
        return *this;
    }

    Position point;
    int hp = DefaultHp();
    // Not stored: the cells chosen to become fruit at the breaking hit, and the candidates of the
    // row being searched (in the order they were found).
    std::vector<Position> genPos;
    std::vector<Position> tmpContainer;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

    static int DefaultHp();
    void InitBlock(GameArea& area) const;
    // Level-editor placement with (x, y) as anchor: refused when a footprint cell is not on the
    // board or is already covered by a fruit box of the board's container.
    bool SetData(GameArea& area, int x, int y, int hpValue);
    bool InRange(int x, int y) const;
    // One hit; the last one credits the box and sends the fruit hits.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services);
    // The breaking hit's end: the slots are emptied and the fruit not made is credited.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services);
    void DestroyBlock(GameArea& area) const;
    // Chooses the fruit cells: plain swappable pieces, row by row from the top, drawn at random
    // within a row (one draw of the board's source per cell), at most GenFruitCount. The count
    // asked for is not used.
    const std::vector<Position>& FindRandomPos(GameArea& area, int count);
    void GenFruitStart(GameArea& area);
    void GenFruitEnd(GameArea& area, ObstacleHitServices& services) const;
};

// The level's FruitBox records, in list order (the first record covering a cell wins).
class ListFruitBox : public RecordList<ListFruitBox, FruitBox, "fruitBoxs"> {
public:
    std::vector<FruitBox> fruitBoxs;
    static constexpr auto kRecords = &ListFruitBox::fruitBoxs;

    void InitData(GameArea& area) const;
    // Level editor: appends a copy of the record, writes its footprint and refreshes its anchor.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const FruitBox& block);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    // Level editor: the box covering the cell empties its slots and leaves the list.
    void DestroyBlock(GameArea& area, int x, int y);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    // A broken box covering the cell leaves the list and then runs its end step.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    FruitBox* GetBlock(int x, int y);
    const FruitBox* GetBlock(int x, int y) const;
    void ClearBlocks() { fruitBoxs.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListFruitBox);
