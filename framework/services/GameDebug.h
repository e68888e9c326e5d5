#pragma once

#include <string>
#include <string_view>

namespace tovanest {

// The game's tagged logger. Every line starts with "<QuilloraApp><" + tag + ">".
//  - Log: a platform log line, only when logging is open and (while the app runs) in develop mode;
//  - LogError: a platform error line in the editor or in develop mode, otherwise an error record
//    for the crash-report service;
//  - DebugTrace: always an information record for the crash-report service (a trail of steps).
class GameDebug {
public:
    // Set at start to the opposite of develop mode.
    static bool CloseLog;

    static void Log(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);
    static void DebugTrace(std::string_view tag, std::string_view message);

    // "<QuilloraApp><" + tag + ">"
    static std::string Prefix(std::string_view tag);
    // The engine's time since start as decimal text, as the lines carry it.
    static std::string Seconds();
};

}  // namespace tovanest
