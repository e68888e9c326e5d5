#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// One cup of a cups group.
class CupsGroupPoint {
public:
    Position point;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point)};
};

// A group of cups: the cells of its cups.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class CupsGroup {
public:
    using CupsGroupPoint = stage::CupsGroupPoint;

    std::vector<CupsGroupPoint> cupsList;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(cupsList)};
};

// The level's CupsGroup records, in list order (the first record covering a cell wins).
class ListCupsGroup {
public:
    std::vector<CupsGroup> cupsGroups;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(cupsGroups)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListCupsGroup);
