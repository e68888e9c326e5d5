#pragma once

#include <string>

#include "platform/json/Record.h"

namespace tovanest {

// A version rule of the server's game information: the builds it covers and what it asks.
struct GameVersion {
    int LowVersion = 0;
    int LatestVersion = 0;
    std::string UpdateContent;
    std::string DownLoadUrl;
    std::string VersionChannel;
    int Ban = 0;
    int ForceUpdate = 0;
    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(LowVersion),     PJ_FIELD(LatestVersion), PJ_FIELD(UpdateContent),
                               PJ_FIELD(DownLoadUrl),    PJ_FIELD(VersionChannel), PJ_FIELD(Ban),
                               PJ_FIELD(ForceUpdate)};
};

}  // namespace tovanest
