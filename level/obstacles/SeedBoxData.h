#pragma once


#include "board/Position.h"
#include "framework/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A seed box: its cell and hits left.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class SeedBoxData {
public:
    Position position;
    int hp = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp)};
};

// The level's SeedBoxData records keyed by cell index (x + 9 * y).
using DicSeedBox = Serialization<int, SeedBoxData>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DicSeedBox);
