#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    int64_t frame = 0;
};

// The engine log. Every entry records the frame it was written in. The app echoes entries to
// stderr; tests capture them and ask `contains(level, substring)`.
class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Captured entries (kept while capturing is on; the test host turns it on).
    static void setCapture(bool on);
    static const std::vector<LogEntry>& entries();
    static void clear();
    static bool contains(LogLevel level, std::string_view substring);
    static size_t count(LogLevel level, std::string_view substring);

    // Echo to stderr (the app turns this on).
    static void setEcho(bool on);

    // Where the frame number comes from (the runtime installs its frame counter).
    static void setFrameSource(std::function<int64_t()> source);

    // Extra listeners, e.g. a log file. Returns an id for removeSink.
    static int addSink(std::function<void(const LogEntry&)> sink);
    static void removeSink(int id);
};

const char* toString(LogLevel level);

}  // namespace platform
