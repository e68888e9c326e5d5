#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The A/B tests in force and their groups.
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct ABTestSettingData {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
