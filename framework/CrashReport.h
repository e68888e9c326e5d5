#pragma once

#include <memory>
#include <string_view>

#include "framework/CrashReportKit.h"

namespace tovanest {

// The installed crash-report kit. Until one is installed a LocalCrashReportKit stands in, so
// records are never lost at start-up. Empty records are not sent.
class CrashReport {
public:
    static void Install(std::unique_ptr<CrashReportKit> kit);
    static CrashReportKit& Kit();
    static void Send(CrashReportKit::Level level, std::string_view text);
};

}  // namespace tovanest
