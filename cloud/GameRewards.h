#pragma once

#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The rewards of a gift bag; copies copy every item.
struct GameRewards {
    struct RewardValue {
        int Type = 0;
        int Value = 0;
        int ItemId = 0;
        int TimeLimit = 0;
        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(Type), PJ_FIELD(Value), PJ_FIELD(ItemId), PJ_FIELD(TimeLimit)};
    };

    std::vector<RewardValue> Items;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Items)};
};

}  // namespace tovanest
