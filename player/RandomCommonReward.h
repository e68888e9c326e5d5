#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// One weighted alternative of a random reward: the rewards given when it is drawn. The draw
// itself is GameRewardManager::GetRandomReward. Read as {"weight":3,"rewards":[...]}.
struct RandomCommonReward {
    int weight = 0;
    std::vector<CommonReward> rewards;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(weight), PJ_FIELD(rewards)};

    // An alternative read from JSON text; a text that does not read is logged and gives a new one
    // (weight 0, no rewards).
    static RandomCommonReward FromJson(std::string_view text);
    std::string ToJson() const;

    bool operator==(const RandomCommonReward&) const = default;
};

}  // namespace tovanest
