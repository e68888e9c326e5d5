#pragma once


#include "framework/data/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// Special-box target values of a cell (kept for the editor; play reads nothing of it).
class SpBoxTarget {
public:
    int hp = 0;
    int score = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(hp), PJ_FIELD(score)};
};

// The level's SpBoxTarget records by their keys.
using DictSpBoxTarget = Serialization<int, SpBoxTarget>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the level's other tables (StageDataTables.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DictSpBoxTarget);
