/*
 * Builds tagged log lines and routes them to the platform log, the crash-report kit or both.
 * Prefix and Seconds make the common head of a line; the log methods differ in the tests they
 * apply before sending it on.
 */
#include "framework/services/GameDebug.h"

#include "framework/app/App.h"
#include "framework/services/CrashReport.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/text/Culture.h"
#include "platform/text/Format.h"
#include "platform/time/Time.h"

namespace tovanest {

bool GameDebug::CloseLog = false;

std::string GameDebug::Prefix(std::string_view tag) {
    std::string prefix = "<QuilloraApp><";
    prefix += tag;
    prefix += ">";
    return prefix;
}

std::string GameDebug::Seconds() {
    // The invariant culture keeps the number's format the same whatever the device's language.
    return platform::toText(platform::Time::time(), {}, platform::Culture::invariant());
}

void GameDebug::Log(std::string_view tag, std::string_view message) {
    if (CloseLog) return;
    // Develop mode is asked about only once the app exists, so start-up lines before that are
    // logged as long as CloseLog is false.
    if (App::Instance && !App::DevelopMode()) return;
    platform::Log::info(Prefix(tag) + "---[" + Seconds() + "]---" + std::string(message));
}

void GameDebug::LogError(std::string_view tag, std::string_view message) {
    // An error reaches the platform log (and so stderr) in every build; a device build outside
    // develop mode also hands it to the crash-report service.
    platform::Log::error(Prefix(tag) + "---[" + Seconds() + "]---" + std::string(message));
    if (platform::Application::isEditor() || App::DevelopMode()) return;
    // The record leaves out the time that the log line carries, so the same tag and message give
    // the same record text each time.
    CrashReport::Send(CrashReportKit::Level::Error, Prefix(tag) + "---" + std::string(message));
}

void GameDebug::LogNotStored(std::string_view tag, std::string_view message, bool told) {
    if (told) {
        Log(tag, message);
    } else {
        LogError(tag, message);
    }
}

void GameDebug::DebugTrace(std::string_view tag, std::string_view message) {
    CrashReport::Send(CrashReportKit::Level::Info, Prefix(tag) + "---[" + Seconds() + "]---" + std::string(message));
}

}  // namespace tovanest
