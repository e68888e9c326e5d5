#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "shop/PackageItem.h"

namespace tovanest {

// The table of timed gift packages ("GiftPackageConfig": the remote string flag, or the text
// asset the game ships), packages in table order.
struct GiftPackageConfig {
    std::vector<PackageItem> package;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(package)};
    static constexpr const char* kName = "GiftPackageConfig";
};

}  // namespace tovanest
