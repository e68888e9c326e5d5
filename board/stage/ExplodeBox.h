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

// An explode box: a 2x2 box anchored at `point` carrying eight candles, two each of colours 1 to 4
// (slots 1..8 = 1, 1, 2, 2, 3, 3, 4, 4). A hit puts out one candle of its colour, the higher slot
// first; a powerful or colourless hit puts out a candle of a remaining colour drawn from the
// board's random source. The last candle out credits the box; when that hit ends the box bombs
// every cell of the board outward from its anchor and leaves. Its cells hold ExplodeBox slots
// with hp 1 (presence only).
class ExplodeBox {
public:
    static constexpr int Size = 2;
    static constexpr int CandleCount = 8;

    Position point;
    // Run time, never stored: the candles by slot (index 0 is slot 1); None once put out.
    std::array<TBlockColor, CandleCount> color{};

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point)};

    // Writes the footprint (columns outer, rows inner), then lights the candles.
    void InitBlock(GameArea& area);
    void InitColor();
    // Level editor, with (x, y) as anchor: refused when a cell is off the board or covered by
    // another explode box of the board's container. The hp is not kept.
    bool SetData(const GameArea& area, int x, int y, int hp);
    bool InRange(int x, int y) const;
    // Some candle of that colour still burns.
    bool CanHit(TBlockColor hitColor) const;
    bool CollectAllColor() const;
    // Candles still burning.
    int GetCurrentHp() const;
    // The colour of a burning candle drawn by slot: a colour with two candles left is twice as
    // likely as one with one.
    TBlockColor GetRandomColor(GameArea& area) const;
    // Puts out one candle; the last one out credits the goal.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor hitColor);
    // Candle n (1..8) goes out on the view; the last one brings the box's break effects.
    void PlayEatAnim(ObstacleHitServices& services, int n) const;
    // Bomb hits on every cell of the board, ring by ring outward from the anchor (the anchor at
    // once), and a shake of the board.
    void Explode(GameArea& area, ObstacleHitServices& services) const;
    void DestroyBlock(GameArea& area, ObstacleHitServices& services) const;
};

// The level's ExplodeBox records, in list order (the first record covering a cell wins). An empty
// box leaves the list when the hit that put out its last candle ends.
class ListExplodeBox : public RecordList<ListExplodeBox, ExplodeBox, "explodeBoxs"> {
public:
    std::vector<ExplodeBox> explodeBoxs;
    static constexpr auto kRecords = &ListExplodeBox::explodeBoxs;

    void InitData(GameArea& area);
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const ExplodeBox& block);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    ExplodeBox* GetBlock(int x, int y);
    const ExplodeBox* GetBlock(int x, int y) const;
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType, TBlockColor hitColor);
    // An empty box leaves the list, explodes and empties its cells; a box with candles is untouched.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    void ClearBlocks() { explodeBoxs.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListExplodeBox);
