#pragma once


#include "board/Position.h"
#include "framework/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A seed box: its cell and hits left.
// The members the level file stores and the kind's class-wide state; the obstacle's rules and
// the rest of its run-time state come with the obstacle itself.
class SeedBoxData {
public:
    Position position;
    int hp = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp)};

    // Shared by every seed box of the running level: the seed boxes are closed for the rest of the
    // level, the seeds made so far, and the seeds placed on the board. Seeds made per production.
    static inline bool IsClose = false;
    static inline int m_TotalGenCount = 0;
    static inline int m_FinishedCound = 0;
    static constexpr int GenSeedCount = 3;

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
