#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The seven-day reward feature. For now only its configuration record is here; the manager's
// behaviour arrives with the feature.
class SevenDayRewardManager {
public:
    // The rewards of the seven days, held by the settings object. Its fields arrive with the
    // feature, so for now it reads and writes as an empty object.
    struct SevenDayRewardConfig {
        static constexpr auto jsonFields = platform::json::Fields{};
    };
};

}  // namespace tovanest
