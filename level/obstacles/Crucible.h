#pragma once

#include <vector>

#include "board/Position.h"
#include "framework/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A crucible: its cell, hits left and its two working lists of cell indices.
// The members the level file stores and the kind's class-wide state; the obstacle's rules and
// the rest of its run-time state come with the obstacle itself.
class Crucible {
public:
    Position position;
    int hp = 0;
    std::vector<int> m_genPos;
    std::vector<int> m_tempPos;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp), PJ_FIELD(m_genPos), PJ_FIELD(m_tempPos)};

    // Shared by every crucible of the running level: the crucibles are closed for the rest of the
    // level, the pumpkins made so far, and the pumpkin flights that have landed. Pumpkins made per
    // production.
    static inline bool IsClose = false;
    static inline int m_gatherCount = 0;
    static inline int m_fieldCount = 0;
    static constexpr int GenBlockLength = 3;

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
