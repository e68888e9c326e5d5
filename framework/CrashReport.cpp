/*
 * Holds one process-wide crash-report kit and hands it each non-empty record.
 */
#include "framework/CrashReport.h"

#include "framework/LocalCrashReportKit.h"

namespace tovanest {

namespace {
// The static is built on first use, so a call made during static initialisation still finds it.
std::unique_ptr<CrashReportKit>& slot() {
    static std::unique_ptr<CrashReportKit> kit;
    return kit;
}
}  // namespace

void CrashReport::Install(std::unique_ptr<CrashReportKit> kit) { slot() = std::move(kit); }

CrashReportKit& CrashReport::Kit() {
    if (!slot()) slot() = std::make_unique<LocalCrashReportKit>();
    return *slot();
}

void CrashReport::Send(CrashReportKit::Level level, std::string_view text) {
    if (text.empty()) return;
    Kit().Record(level, text);
}

}  // namespace tovanest
