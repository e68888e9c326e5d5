#pragma once

#include <vector>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/TDirection.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A rocket: its anchor cell (the upper cell of a vertical rocket, the left one of a horizontal
// one), the direction it fires in, the colour it collects and how many. Plain pieces of its colour
// eaten anywhere fly into it instead of counting for the level's goals until it has its count.
// Hits never damage it; its two cells hold Rocket slots (hp 1) above the piece layer.
class Rocket {
public:
    Position point;
    TDirection dir = TDirection::EDir_Up;
    TBlockColor color = TBlockColor::None;
    int count = 0;

    // Run time, never stored: pieces claimed (counted when handed over) and pieces landed.
    int collectedCount = 0;
    int temp_collectCount = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(dir), PJ_FIELD(color), PJ_FIELD(count)};

    Rocket() = default;
    // A copy of the stored members; the run-time counts start at 0.
    Rocket(const Rocket& other) : point(other.point), dir(other.dir), color(other.color), count(other.count) {}
    Rocket& operator=(const Rocket& other) {
        point = other.point;
        dir = other.dir;
        color = other.color;
        count = other.count;
        collectedCount = 0;
        temp_collectCount = 0;
        destoryed = false;
        return *this;
    }
    Rocket(Rocket&&) = default;
    Rocket& operator=(Rocket&&) = default;

    bool IsVertical() const { return dir == TDirection::EDir_Up || dir == TDirection::EDir_Down; }
    // The footprint's second cell: below the anchor for a vertical rocket, right of it otherwise.
    Position SecondCell() const { return IsVertical() ? Position{point.x, point.y + 1} : Position{point.x + 1, point.y}; }

    // Writes the footprint: the anchor, then the second cell.
    void InitBlock(GameArea& area) const;
    bool InRange(int x, int y) const;
    // Takes one plain piece of its colour eaten at (x, y) while it has room: counts the claim and
    // flies the piece's icon into the rocket ("RocketCollectElement", start delay exactly as given);
    // the landing counts it as arrived. False when full or of another colour.
    bool AddCollect(TBlockColor pieceColor, int x, int y, float delay);
    // forLogic: every piece claimed; else every piece landed.
    bool CollectFinish(bool forLogic) const;
    // One flight has landed; the last one fires the rocket.
    void OnLanding(GameArea& area, ObstacleHitServices& services);
    // The start delay of the i-th cell of the firing line (0 at the anchor): sqrt(i / 9) + 0.43 s.
    static float GetDelayTime(int i);
    // Fires: one clearing bomb hit per cell from the anchor to the board's edge in `dir`, each
    // after GetDelayTime of its distance, then the flight effect. The first of those hits to start
    // takes the rocket off the board.
    void OnCollectFinish(GameArea& area, ObstacleHitServices& services) const;
    // One hit of the firing line; a cell where no hit can be made is passed over.
    void SendEatCommand(GameArea& area, int x, int y, float delay) const;
    void PlayCollectEffect(ObstacleHitServices& services) const;
    // Empties both cells and leaves the board's list (this record is gone afterwards); the colours
    // the board still needs are rebuilt. Once only.
    void DestroyBlock(GameArea& area);

private:
    bool destoryed = false;
};

// The level's Rocket records, in list order (the first record covering a cell wins).
class ListRocket : public RecordList<ListRocket, Rocket, "Rockets"> {
public:
    std::vector<Rocket> Rockets;
    static constexpr auto kRecords = &ListRocket::Rockets;
    // Color6 pieces the rockets still need, computed at set-up.
    int totalColor6Count = 0;

    // Writes every rocket's footprint in list order, then counts the Color6 demand.
    void InitData(GameArea& area);
    int GetColor6NeedCount() const;
    bool InRange(int x, int y) const;
    Rocket* GetBlock(int x, int y);
    const Rocket* GetBlock(int x, int y) const;
    // Offers one eaten unit to the rockets in list order: only plain pieces; true when one took it.
    bool AddCollect(int x, int y, TBlockColor color, GameElements element, float delay);
    void ClearBlocks() { Rockets.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListRocket);
