#pragma once


#include "board/Position.h"
#include "framework/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A blue basket: its cell and hits left.
// The members the level file stores and the kind's class-wide state; the obstacle's rules and
// the rest of its run-time state come with the obstacle itself.
class BlueBasket {
public:
    Position point;
    int hp = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};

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
