#pragma once

#include <vector>

#include "ads_analytics/ABTestManager.h"
#include "platform/json/Record.h"

namespace tovanest {

// The A/B tests the game data declares, held by the settings object.
struct ABTestSettingData {
    std::vector<ABTestManager::ABTestHelper> ABTests;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(ABTests)};

    // The record of the settings object loaded at start; none before it is loaded. The settings
    // object fills in where it is found.
    static const ABTestSettingData* Instance() { return instanceSource ? instanceSource() : nullptr; }
    static inline const ABTestSettingData* (*instanceSource)() = nullptr;
};

}  // namespace tovanest
