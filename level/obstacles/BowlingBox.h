#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A bowling box: anchor cell and hits left.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class BowlingBox {
public:
    Position boxPosition;
    int hp = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(boxPosition), PJ_FIELD(hp)};
};

// The level's BowlingBox records, in list order (the first record covering a cell wins).
class ListBowlingBox {
public:
    std::vector<BowlingBox> Bowlings;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Bowlings)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListBowlingBox);
