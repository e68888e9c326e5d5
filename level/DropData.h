#pragma once

#include <vector>

#include "board/GameElements.h"
#include "framework/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// One refill rule of a generator: make `element` with `hp`, at most `count` times (per-rule mode).
// `dropCount` counts the pieces made so far and is never stored.
class DropConfig {
public:
    GameElements element = GameElements::None;
    int hp = 0;
    int count = 0;

    int dropCount = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(element), PJ_FIELD(hp), PJ_FIELD(count)};
};

// The refill set-up of one generator cell.
class DropData {
public:
    std::vector<DropConfig> specialDropConfigs;
    std::vector<int> colorWeight;
    int normalPercent = 0;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(specialDropConfigs), PJ_FIELD(colorWeight), PJ_FIELD(normalPercent)};
};

// The level's DropData records by their keys.
using DictDrop = Serialization<int, DropData>;

// A level-wide drop budget of one element (interval mode). An empty slot has element None.
class TotalDropCount {
public:
    GameElements element = GameElements::None;
    int totalCount = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(element), PJ_FIELD(totalCount)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the level's other tables (StageDataTables.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DictDrop);
