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

// One cup of a cups group. `hited` is run time: the cup took its one hit and was credited.
class CupsGroupPoint {
public:
    Position point;
    bool hited = false;

    CupsGroupPoint() = default;
    explicit CupsGroupPoint(Position cell) : point(cell) {}

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point)};
};

// A group of cups on any set of cells. Every cup is credited at its first hit and stays until the
// whole group is hit; then the group goes at once. Each cup cell holds a CupsGroup slot with hp 1.
class CupsGroup {
public:
    using CupsGroupPoint = stage::CupsGroupPoint;

    std::vector<CupsGroupPoint> cupsList;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(cupsList)};

    CupsGroup() = default;
    // A copy stands unhit.
    CupsGroup(const CupsGroup& other);
    CupsGroup& operator=(const CupsGroup& other);
    CupsGroup(CupsGroup&&) = default;
    CupsGroup& operator=(CupsGroup&&) = default;

    void InitBlock(GameArea& area) const;
    // Level editor: a new cup must lie on the board and beside a cup of the group.
    bool AddData(GameArea& area, ObstacleHitServices& services, int x, int y);
    bool InRange(int x, int y) const;
    // Which of the eight neighbours of (x, y) hold a cup of the group (the view joins them).
    void GetAllDirectionState(int x, int y, bool& hasUp, bool& hasDown, bool& hasLeft, bool& hasRight, bool& hasUpLeft,
                              bool& hasUpRight, bool& hasDownLeft, bool& hasDownRight) const;
    bool AllHitted() const;
    std::vector<Position> GetAllPos() const;
    // The cup on (x, y) takes its hit: credited once, with a ripple over the group.
    void EatBlockStart(ObstacleHitServices& services, int x, int y);
    void EatBlockEnd(int, int) const {}
    void PlayEatEffect(ObstacleHitServices& services) const;
    // Empties every cup cell, then lets the board refill.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services) const;
    // Whether the cup on (x, y) was hit; true where the group has no cup.
    bool IsHitted(int x, int y) const;

private:
    const CupsGroupPoint* Cup(int x, int y) const;
};

// The level's CupsGroup records, in list order (the first record covering a cell wins). A group
// whose last cup is hit leaves the list in that hit's start.
class ListCupsGroup : public RecordList<ListCupsGroup, CupsGroup, "cupsGroups"> {
public:
    std::vector<CupsGroup> cupsGroups;
    static constexpr auto kRecords = &ListCupsGroup::cupsGroups;

    void InitData(GameArea& area) const;
    // Level editor: a copy of the group writes its cups and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const CupsGroup& group);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    // Level editor: the group with a cup on the cell leaves the list and empties its cells.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockEnd() const {}
    CupsGroup* GetBlock(int x, int y);
    const CupsGroup* GetBlock(int x, int y) const;
    void ClearBlocks() { cupsGroups.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListCupsGroup);
