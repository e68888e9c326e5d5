#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The offers of the out-of-moves window.
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct AddStepSettingData {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
