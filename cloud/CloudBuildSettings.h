#pragma once

#include <string>
#include <string_view>

#include "cloud/CloudServerType.h"
#include "cloud/CloudServerUrls.h"

namespace tovanest {

// The backend settings a build is made with (CMake cache settings, docs/building.md): per
// edition the server kind, site code, app id, app key and debug flag; for both the base-URL
// tables and the request time-out. The source holds none of their values.
struct CloudBuildSettings {
    CloudServerType ServerType = CloudServerType::None;
    std::string Site;
    std::string AppID;
    std::string AppKey;
    bool IsDebug = false;
    double RequestTimeout = 20.0;
    CloudServerUrls Urls;

    // The settings of an edition ("solvane" the first, "velquin" the second; any other name the
    // first).
    static CloudBuildSettings ForEdition(std::string_view edition);
};

}  // namespace tovanest
