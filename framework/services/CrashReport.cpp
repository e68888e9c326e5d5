/*
 * Keeps the process's one kit and one set of options in function-local statics, built at first
 * use, so code that runs before main can use them too.
 */
#include "framework/services/CrashReport.h"

#include <utility>

#include "framework/services/LocalCrashReportKit.h"

namespace tovanest {

namespace {
std::unique_ptr<CrashReportKit>& slot() {
    static std::unique_ptr<CrashReportKit> kit;
    return kit;
}
CrashReportOptions& options() {
    static CrashReportOptions held;
    return held;
}
}  // namespace

void CrashReport::Install(std::unique_ptr<CrashReportKit> kit) { slot() = std::move(kit); }

CrashReportKit& CrashReport::Kit() {
    // A null kit passed to Install empties the slot, and the next call builds a local kit again.
    // Install destroys the kit before it, so don't hold on to this reference.
    if (!slot()) slot() = std::make_unique<LocalCrashReportKit>();
    return *slot();
}

void CrashReport::Send(CrashReportKit::Level level, std::string_view text) {
    if (text.empty()) return;
    Kit().Record(level, text);
}

void CrashReport::Start(CrashReportOptions started) { options() = std::move(started); }

const CrashReportOptions& CrashReport::Options() { return options(); }

std::map<std::string, std::string> CrashReport::Extras() {
    const auto& provider = options().extras;
    // Calling an empty std::function throws std::bad_function_call, so an unset provider gives an
    // empty map.
    return provider ? provider() : std::map<std::string, std::string>{};
}

}  // namespace tovanest
