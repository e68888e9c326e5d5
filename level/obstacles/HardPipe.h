#pragma once

#include <vector>

#include "board/Position.h"
#include "board/TDirection.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A hard pipe: start cell, the direction it grows in and how many cells it covers.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class HardPipe {
public:
    Position point;
    TDirection growDir = TDirection::EDir_Up;
    int coverLength = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(growDir), PJ_FIELD(coverLength)};
};

// The level's HardPipe records, in list order (the first record covering a cell wins).
class ListHardPipe {
public:
    std::vector<HardPipe> hardPipes;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(hardPipes)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListHardPipe);
