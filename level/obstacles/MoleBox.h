#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A mole box: anchor cell and hits left.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class MoleBox {
public:
    Position position;
    int hp = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp)};
};

// The level's MoleBox records, in list order (the first record covering a cell wins).
class ListMoleBox {
public:
    std::vector<MoleBox> moleBox;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(moleBox)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListMoleBox);
