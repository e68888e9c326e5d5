#pragma once

#include <vector>

#include "board/Position.h"
#include "board/TBlockColor.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A neon box: anchor cell, hits left and the colours it cycles through.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class NeonBox {
public:
    Position point;
    int hp = 0;
    std::vector<TBlockColor> colorList;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp), PJ_FIELD(colorList)};
};

// The level's NeonBox records, in list order (the first record covering a cell wins).
class ListNeonBox {
public:
    std::vector<NeonBox> neonBoxs;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(neonBoxs)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListNeonBox);
