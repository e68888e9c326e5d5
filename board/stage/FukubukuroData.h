#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "framework/data/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// The weights of the five specials a lucky bag can hold, in the order LineHorizontal,
// LineVertical, Bomb, Rainbow, FlyBomb.
class FukubukuroData {
public:
    static constexpr std::size_t WeightCount = 5;

    std::vector<int> Weight = std::vector<int>(WeightCount, 1);

    FukubukuroData() = default;
    // A new five-entry table holding the given weights (surplus weights are dropped, missing
    // ones are 0).
    explicit FukubukuroData(std::span<const int> data) : Weight(WeightCount, 0) {
        std::copy_n(data.begin(), std::min(data.size(), WeightCount), Weight.begin());
    }

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Weight)};
};

// The level's FukubukuroData records by their keys.
using DictFukubukuroData = Serialization<int, FukubukuroData>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the level's other tables (StageDataTables.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DictFukubukuroData);
