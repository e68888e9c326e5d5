#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/services/CrashReportKit.h"
#include "framework/services/CrashReportOptions.h"

namespace tovanest {

// The installed crash-report kit. Until one is installed a LocalCrashReportKit stands in, so
// records are never lost at start-up. Empty records are not sent.
class CrashReport {
public:
    static void Install(std::unique_ptr<CrashReportKit> kit);
    static CrashReportKit& Kit();
    static void Send(CrashReportKit::Level level, std::string_view text);

    // The service's set-up of this run (app id, user id, the extras of each report). Not there
    // yet: the service's own kit, which would read them; they are only kept here.
    static void Start(CrashReportOptions options);
    static const CrashReportOptions& Options();
    // The extra values a report would carry now (none before Start).
    static std::map<std::string, std::string> Extras();
};

}  // namespace tovanest
