#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A fruit box (flowerbed): anchor cell and hits left.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class FruitBox {
public:
    Position point;
    int hp = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(hp)};
};

// The level's FruitBox records, in list order (the first record covering a cell wins).
class ListFruitBox {
public:
    std::vector<FruitBox> fruitBoxs;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(fruitBoxs)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListFruitBox);
