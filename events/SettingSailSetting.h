#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// The win streak's step table (the settings object's "settingSailSetting"): for each streak step,
// the items a level started at that step brings onto the board. Only each reward's `gameItem` is
// used; its count does not multiply it.
struct SettingSailSetting {
    struct SettingSailConfig {
        int level = 0;  // the streak step, 0 to 3
        std::vector<CommonReward> rewards;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(level), PJ_FIELD(rewards)};
    };
    std::vector<SettingSailConfig> m_configs;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(m_configs)};
};

}  // namespace tovanest
