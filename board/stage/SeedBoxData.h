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

// A seed box: a one-cell spawner that never breaks. Every hit takes one of its 3 hits; the hit
// that empties it refills it at once and sows up to three seeds (a seed layer of hp 2) on random
// cells for the seed goal (always up to three, however few are still missing): the seeds are on
// the board at once, the flights from the box only show them. Once enough were made, every seed
// box closes for the rest of the level and takes no more hits.
class SeedBoxData {
public:
    Position position;
    int hp = 3;
    bool IsNeedGen = false;    // run time: emptied, a production is due
    bool IsPlayClose = false;  // run time: the boxes' closing clips have played

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp)};

    SeedBoxData() = default;
    SeedBoxData(Position cell, int hpValue) : position(cell), hp(hpValue) {}
    // A copy keeps the cell and the hits left.
    SeedBoxData(const SeedBoxData& other) : position(other.position), hp(other.hp) {}
    SeedBoxData& operator=(const SeedBoxData& other) {
        position = other.position;
        hp = other.hp;
        IsNeedGen = false;
        IsPlayClose = false;
        return *this;
    }

    // Shared by every seed box of the running level: the seed boxes are closed for the rest of the
    // level, the seeds made so far, and the seeds whose flight has landed. Seeds made per production.
    static inline bool IsClose = false;
    static inline int m_TotalGenCount = 0;
    static inline int m_FinishedCound = 0;
    static constexpr int GenSeedCount = 3;
    // The seed's layer hp and the turn of the flying seed's sprite (degrees about the screen axis).
    static constexpr int SeedHp = 2;
    static constexpr float SeedFlyDelay = 0.35f;
    static constexpr float SeedFlyAngle = 40.0f;

    // Writes the cell's slot and opens the kind with nothing made.
    void InitBlock(GameArea& area);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services);
    // One production: up to three seeds sown, or credited from here without room.
    void GenBlockStart(GameArea& area, ObstacleHitServices& services);
    void GenBlock(GameArea& area, ObstacleHitServices& services);
    // Up to `count` cells that can take a seed, drawn from the board's seeded source.
    std::vector<int> FindRandomPos(GameArea& area, int count) const;
    static bool NeedClose(const GameArea& area);
    static void Close();
    // The boxes' closing: their cells leave fly-bomb targeting and the other boxes shut (once).
    void AllClose(GameArea& area, ObstacleHitServices& services);

    // Open, nothing made: every board set-up calls it, whether the level has seed boxes or not.
    static void ResetClassState() {
        IsClose = false;
        m_TotalGenCount = 0;
        m_FinishedCound = 0;
    }
};

// The level's SeedBoxData records keyed by cell index (x + 9 * y).
using DicSeedBox = Serialization<int, SeedBoxData>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DicSeedBox);
