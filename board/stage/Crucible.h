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

// A crucible: a one-cell spawner that never breaks. Every hit takes one of its 3 hits; the hit
// that empties it refills it when it ends and sends up to three pumpkins flying onto random plain
// pieces for the pumpkin goal (always up to three, however few are still missing). Once enough
// were made, every crucible closes for the rest of the level and takes no more hits. Its two work
// lists are public, so the level file stores them; they are emptied before every use.
class Crucible {
public:
    Position position;
    int hp = 3;
    std::vector<int> m_genPos;
    std::vector<int> m_tempPos;
    bool IsCreationPumpkin = false;  // run time: emptied, a production is due when the hit ends

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp), PJ_FIELD(m_genPos), PJ_FIELD(m_tempPos)};

    // Shared by every crucible of the running level: the crucibles are closed for the rest of the
    // level, the pumpkins made so far, and the pumpkin flights that have landed. Pumpkins made per
    // production.
    static inline bool IsClose = false;
    static inline int m_gatherCount = 0;
    static inline int m_fieldCount = 0;
    static constexpr int GenBlockLength = 3;

    Crucible() = default;
    Crucible(Position cell, int hpValue) : position(cell), hp(hpValue) {}

    // Writes the cell's slot (hp 1) and opens the kind with nothing made.
    void InitBlock(GameArea& area) const;
    void EatBlockStart(GameArea& area, ObstacleHitServices& services);
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services);
    void GenBlockStart(GameArea& area, ObstacleHitServices& services);
    void GenBlock(GameArea& area, ObstacleHitServices& services);
    // Up to `count` cells of swappable plain pieces, drawn from the board's seeded source.
    std::vector<int> FindRandomPost(GameArea& area, int count);
    static bool NeedClose(const GameArea& area);
    static void Close(GameArea& area, ObstacleHitServices& services);
    // Every pumpkin made so far has landed.
    static bool CheckMatch() { return m_gatherCount == m_fieldCount; }

    // Open, nothing made: every board set-up calls it, whether the level has crucibles or not.
    static void ResetClassState() {
        IsClose = false;
        m_gatherCount = 0;
        m_fieldCount = 0;
    }
};

// The level's Crucible records keyed by cell index (x + 9 * y).
using DicCrucible = Serialization<int, Crucible>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DicCrucible);
