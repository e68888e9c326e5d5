#pragma once


#include "platform/json/Record.h"
#include "player/CommonRewards.h"

namespace tovanest {

// The VIP subscription's perks, held by the settings object. More of its fields arrive with the
// subscription feature.
struct SubscriptionConfig {
    int MaxHeartAdd = 1;          // extra heart capacity while subscribed
    CommonRewards DailyRewards;   // the subscriber's daily gift

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(MaxHeartAdd), PJ_FIELD(DailyRewards)};
};

}  // namespace tovanest
