#pragma once

#include <vector>

#include "board/Position.h"
#include "framework/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A crucible: its cell, hits left and its two working lists of cell indices.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class Crucible {
public:
    Position position;
    int hp = 0;
    std::vector<int> m_genPos;
    std::vector<int> m_tempPos;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp), PJ_FIELD(m_genPos), PJ_FIELD(m_tempPos)};
};

// The level's Crucible records keyed by cell index (x + 9 * y).
using DicCrucible = Serialization<int, Crucible>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DicCrucible);
