#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A palette: anchor cell and which of its colours have been hit.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class Palette {
public:
    Position point;
    std::vector<bool> hitColors;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hitColors)};
};

// The level's Palette records, in list order (the first record covering a cell wins).
class ListPalette {
public:
    std::vector<Palette> palettes;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(palettes)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListPalette);
