#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The reward of retrying a level after watching an ad.
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct RetryAdsRewardConfig {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
