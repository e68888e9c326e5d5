#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// The shop's daily gift: the stage the player must have reached, and the gifts by index, the day
// of the week (Sunday 0 … Saturday 6) plus 7 in odd-numbered weeks. The settings hold fourteen; a
// new record has seven empty ones.
struct ShopDailyGiftConfig {
    int openLevel = 0;
    std::vector<CommonReward> rewards = std::vector<CommonReward>(7);

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(openLevel), PJ_FIELD(rewards)};

    // The settings' record in force; a new record while the settings have none.
    static const ShopDailyGiftConfig& Instance();
};

}  // namespace tovanest
