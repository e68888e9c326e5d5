/*
 * Runs one static method of the Java start-up class by its name and turns a std::exception from
 * that into an error log line, so the caller carries on.
 */
#include "framework/services/CrashANR.h"

#include <exception>
#include <string>

#include "framework/services/GameDebug.h"
#include "platform/services/Bridge.h"
#include "platform/services/JavaClass.h"

namespace tovanest {

void CrashANR::TrySolveSpANR() {
    try {
        const platform::bridge::JavaClass support(platform::bridge::kStartupClass);
        support.callStatic<void>("TryHackActivityThread");
    } catch (const std::exception& e) {
        GameDebug::LogError("CrashANR", std::string("TryHackActivityThread failed: ") + e.what());
    }
}

}  // namespace tovanest
