#pragma once

#include <functional>
#include <map>
#include <string>

namespace tovanest {

// How the game sets up the crash-report service at start.
struct CrashReportOptions {
    bool debugMode = false;
    std::string appId;
    bool autoReportErrors = false;
    bool exceptionHandler = false;
    // Asked for the extra values of each report.
    std::function<std::map<std::string, std::string>()> extras;
    std::string userId;
};

}  // namespace tovanest
