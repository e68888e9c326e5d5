#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// An explode box: anchor cell.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class ExplodeBox {
public:
    Position point;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point)};
};

// The level's ExplodeBox records, in list order (the first record covering a cell wins).
class ListExplodeBox {
public:
    std::vector<ExplodeBox> explodeBoxs;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(explodeBoxs)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListExplodeBox);
