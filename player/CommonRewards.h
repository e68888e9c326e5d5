#pragma once


#include "platform/json/Record.h"

namespace tovanest {

// A list of rewards granted together (the beginner ad gift's rewards, a subscriber's daily gift).
// The settings object holds one; its fields arrive with the feature that reads them, so for now
// the record reads and writes as an empty object.
struct CommonRewards {
    static constexpr auto jsonFields = platform::json::Fields{};
};

}  // namespace tovanest
