#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "player/GameItem.h"

namespace tovanest {

// The reward of retrying a level after watching an ad, by the count of losses in a row of the
// level. The settings object holds one; the remote flag "RetryAdsRewardCloudConfig" may give
// another list.
struct RetryAdsRewardConfig {
    struct RetryAdsRewardItem {
        int loseTime = 0;
        int step = 0;
        std::vector<GameItem> items;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(loseTime), PJ_FIELD(step), PJ_FIELD(items)};
    };

    std::vector<RetryAdsRewardItem> config;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(config)};

    // The entry for `loseTime` losses: the first of the remote list (when `remoteText` parses to
    // a record with a list that is not empty) or else of the settings' list whose lose count matches; failing that,
    // the last entry of the settings' list. None, with a logged error, when the settings' list is
    // empty or missing.
    static std::optional<RetryAdsRewardItem> Find(const RetryAdsRewardConfig* settings, std::string_view remoteText, int loseTime);
    // Find with the running game's settings object and remote flag.
    static std::optional<RetryAdsRewardItem> GetItem(int loseTime);
};

}  // namespace tovanest
