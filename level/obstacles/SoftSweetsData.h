#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A soft-sweets piece: anchor cell and hits left.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class SoftSweetsData {
public:
    Position position;
    int hp = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp)};
};

// The level's SoftSweetsData records, in list order (the first record covering a cell wins).
class ListSoftSweetsData {
public:
    std::vector<SoftSweetsData> softSweets;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(softSweets)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListSoftSweetsData);
