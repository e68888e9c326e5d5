#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// A price group of the server's game information: the campaigns whose players it covers.
struct UserPrice {
    enum class UserType { None = 0, Organic = 1, ADS = 2, High = 3 };

    std::vector<std::string> campaignIds;
    UserType userType = UserType::None;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(campaignIds), PJ_FIELD(userType)};
};

}  // namespace tovanest
