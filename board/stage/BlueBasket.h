#pragma once

#include <vector>

#include "board/Position.h"
#include "framework/data/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A blue basket: a one-cell spawner that never breaks. Every hit takes one of its 3 hits; the hit
// that empties it refills it to 3 when it ends and turns up to three random plain pieces blue
// (colour 6) for the blue goal. Once enough blue pieces were made for the goal (and the rockets'
// blue demand), every basket closes for the rest of the level and takes no more hits.
class BlueBasket {
public:
    Position point;
    int hp = 3;
    bool IsNeedGen = false;  // run time: emptied, a production is due when the hit ends

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

    BlueBasket() = default;
    BlueBasket(Position cell, int hpValue) : point(cell), hp(hpValue) {}
    // A copy keeps the cell and the hits left.
    BlueBasket(const BlueBasket& other) : point(other.point), hp(other.hp) {}
    BlueBasket& operator=(const BlueBasket& other) {
        point = other.point;
        hp = other.hp;
        IsNeedGen = false;
        return *this;
    }

    // Writes the cell's slot and opens the kind with nothing made.
    void InitBlock(GameArea& area) const;
    void EatBlockStart(GameArea& area, ObstacleHitServices& services);
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services);
    // One production: up to three plain pieces recoloured, or credited from here without room.
    void GenBlockStart(GameArea& area, ObstacleHitServices& services);
    void GenBlock(GameArea& area, ObstacleHitServices& services);
    // Up to `count` cells of swappable plain pieces not yet blue, drawn from the board's seeded source.
    std::vector<int> FindRandomPos(GameArea& area, int count) const;
    static bool NeedClose(const GameArea& area);
    static void Close(GameArea& area, ObstacleHitServices& services);
    // Every recolour hit made so far has ended.
    static bool CheckMatch() { return m_totalGenCount == m_finishedCount; }

    // Shared by every basket of the running level: the baskets are closed for the rest of the
    // level, the pieces recoloured so far, and the recolour hits that have ended. Pieces made per
    // production.
    static inline bool IsClose = false;
    static inline int m_totalGenCount = 0;
    static inline int m_finishedCount = 0;
    static constexpr int GenBlockCount = 3;

    // Open, nothing made: every board set-up calls it, whether the level has baskets or not.
    static void ResetClassState() {
        IsClose = false;
        m_totalGenCount = 0;
        m_finishedCount = 0;
    }
};

// The level's BlueBasket records keyed by cell index (x + 9 * y).
using DictBlueBasket = Serialization<int, BlueBasket>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DictBlueBasket);
