#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// One entry of a language's text table.
struct LocalizationItem {
    std::string Key;
    std::string Value;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Key), PJ_FIELD(Value)};
};

// A language's text table as stored: {"LocalizationItems":[{"Key":..,"Value":..}, ...]}.
struct LocalizationData {
    std::vector<LocalizationItem> LocalizationItems;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(LocalizationItems)};
};

}  // namespace tovanest
