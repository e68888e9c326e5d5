#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The draw of the out-of-moves offer.
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct AddStepDrawSetting {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
