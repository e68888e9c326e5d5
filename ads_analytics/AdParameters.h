#pragma once

#include <string>

#include "ads_analytics/AdPlatform.h"

namespace tovanest::QLPlugin {

// The ad network the game's ads run through, with its app id and key.
struct AdParameters {
    QuilloraADS::AdPlatform platform = QuilloraADS::AdPlatform::none;
    std::string appid;
    std::string appKey;
};

}  // namespace tovanest::QLPlugin
