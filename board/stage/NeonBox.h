#pragma once

#include <vector>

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

// A neon box: a 3x3 box anchored at `point` with `hp` lit fragments, showing one colour of its
// cycle at a time. Only hits of the current colour (and powerful or clearing hits) reach it; each
// breaks one fragment, in the order of TranslateNum. After every successful swap all boxes step to
// the next colour together. The last fragment credits the box, flies its icon to the goal and
// empties the nine cells at once. Its cells hold NeonBox slots with hp 1 (presence only).
class NeonBox {
public:
    static constexpr int Size = 3;

    Position point;
    int hp = 9;
    // The cycle set in the level; fewer than two entries mean the level's colours.
    std::vector<TBlockColor> colorList;

    // Run time, never stored: the position in the cycle and the cycle in play.
    int ColorIndex = 0;
    std::vector<TBlockColor> colorListRunTime;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp), PJ_FIELD(colorList)};

    // Writes the footprint (columns outer, rows inner) and builds the cycle, starting on its first
    // colour.
    void InitBlock(GameArea& area);
    // Level editor, with (x, y) as anchor: refused when a cell is off the board or covered by
    // another neon box of the board's container.
    bool SetData(const GameArea& area, int x, int y, int hpValue);
    bool InRange(int x, int y) const;
    // The colour shown; None for an empty cycle (a level with no colours).
    TBlockColor GetCurrentColor() const;
    // The colour before the current one (the view fades from it); None for an empty cycle.
    TBlockColor GetLastColor() const;
    // The next colour of the cycle, back to the first past the end; an empty cycle stays None.
    void ChangeColor(ObstacleHitServices& services);
    // Breaks one fragment; the last one credits the box and removes it.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services);
    // The fragment breaking with n fragments left after the hit.
    void PlayEatEffect(ObstacleHitServices& services, int n) const;
    // The finished box's effect and the flight of its icon to its goal, when the level has one.
    void PlayCollectEffect(ObstacleHitServices& services) const;
    // Empties the nine cells and lets the board fall.
    void DestroyBlock(GameArea& area) const;
    // The m-th fragment to break (m = 1..9): 4, 5, 2, 3, 6, 9, 1, 7, 8; 0 for any other m.
    static int TranslateNum(int m);
    // Fragment k (1..9, row by row from the anchor) lies on this cell.
    Position FragmentCell(int k) const { return {point.x + (k - 1) % Size, point.y + (k - 1) / Size}; }
};

// The level's NeonBox records, in list order (the first record covering a cell wins), and the
// colour clock they share: a colour change asked at the end of a swap lands m_delay seconds of
// real time later, on every box at once.
class ListNeonBox : public RecordList<ListNeonBox, NeonBox, "neonBoxs"> {
public:
    std::vector<NeonBox> neonBoxs;
    static constexpr auto kRecords = &ListNeonBox::neonBoxs;
    // Never stored.
    float m_delay = 0.35f;
    float m_startTime = 0.0f;

    void InitData(GameArea& area);
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const NeonBox& block);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    NeonBox* GetBlock(int x, int y);
    const NeonBox* GetBlock(int x, int y) const;
    // The covering box breaks a fragment; a box with none left leaves the list.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockEnd(int, int) {}
    // A successful swap: the change waits from `realNow` (seconds of real time); nothing without
    // boxes.
    void SetChangeColor(GameArea& area, float realNow);
    // The board tick while a change waits: once m_delay has passed, every box steps.
    void Update(GameArea& area, ObstacleHitServices& services, float realNow);
    void ChangeColor(ObstacleHitServices& services);
    void ClearBlocks() { neonBoxs.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListNeonBox);
