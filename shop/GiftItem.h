#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// One gift of a timed gift package: a store product (the catalogue product of its price) with its
// rewards, bought at most purchaseTimes times ("Buy_Times_" + id counts the purchases).
struct GiftItem {
    std::string id;
    std::string name;  // carried in the table; nothing reads it
    int purchaseTimes = 1;
    float price = 0.0f;
    float discount = 0.0f;  // tenths off, shown as discount × 10 "% OFF"
    std::vector<CommonReward> rewards;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(id),       PJ_FIELD(name),     PJ_FIELD(purchaseTimes),
                                                              PJ_FIELD(price),    PJ_FIELD(discount), PJ_FIELD(rewards)};
};

}  // namespace tovanest
