#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The level-treasure feature. For now only its configuration record is here; the manager's
// behaviour arrives with the feature.
class LevelTreasureManager {
public:
    // The treasures and the stages that open them, held by the settings object. Its fields arrive
    // with the feature, so for now it reads and writes as an empty object.
    struct LevelTreasureConfig {
        static constexpr auto jsonFields = platform::json::Fields{};
    };
};

}  // namespace tovanest
