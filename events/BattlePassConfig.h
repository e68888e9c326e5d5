#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The rewards of the battle pass.
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct BattlePassConfig {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
