#pragma once

#include <string>
#include <string_view>

namespace tovanest {

// The game's tagged logger. Every line starts with "<QuilloraApp><" + tag + ">".
//  - Log: a platform log line, only when logging is open and (while the app runs) in develop mode;
//  - LogError: a platform error line in every build (the app echoes it to stderr); outside the
//    editor and develop mode also an error record for the crash-report service;
//  - DebugTrace: always an information record for the crash-report service (a trail of steps).
class GameDebug {
public:
    // Set at start to the opposite of develop mode.
    static bool CloseLog;

    static void Log(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);
    static void DebugTrace(std::string_view tag, std::string_view message);
    // A write of the stored preferences that was refused: an error, unless the store has told
    // already that its file cannot be written (`told`); then a plain line, so that a full disk
    // gives one error and not one for every change after it.
    static void LogNotStored(std::string_view tag, std::string_view message, bool told);

    // "<QuilloraApp><" + tag + ">"
    static std::string Prefix(std::string_view tag);
    // The engine's time since start as decimal text, as the lines carry it.
    static std::string Seconds();
};

}  // namespace tovanest
