#pragma once

#include <vector>

#include "board/Position.h"
#include "board/TBlockColor.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A colour machine: anchor cell, hits left and its colours.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class ColorMachine {
public:
    Position point;
    int hp = 0;
    std::vector<TBlockColor> dataColors;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp), PJ_FIELD(dataColors)};
};

// The level's ColorMachine records, in list order (the first record covering a cell wins).
class ListColorMachine {
public:
    std::vector<ColorMachine> colorMachines;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(colorMachines)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListColorMachine);
