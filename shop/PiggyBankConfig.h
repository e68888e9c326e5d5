#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The piggy bank: its fill per stage and its price.
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct PiggyBankConfig {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
