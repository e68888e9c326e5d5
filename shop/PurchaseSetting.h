#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// The shop catalogue: the products on sale and what they give.
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct PurchaseSetting {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
