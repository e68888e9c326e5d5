#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovanest {

// What the outside analytics services' stand-ins received, in the order they received it: one
// line per report, "<service>\t<kind>\t<name>\t<parameters as a JSON object>", for instance
// "Firebase\tevent\tlevel_start\t{\"level\":\"1\",\"LT\":\"0\"}". A developer build's run opens it
// on a file of the data folder (kFileName); the frame never waits for the disk: the lines are kept
// in memory and the whole file is written anew through the platform's file queue, on its worker
// thread, at most once every kWriteInterval seconds of game time while reports come in, and once
// more when the stream is closed at the end of the run. While it is not open, Record does nothing.
class AnalyticsStream {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* kFileName = "analytics_stream.txt";
    static constexpr float kWriteInterval = 1.0f;

    AnalyticsStream() = delete;

    // Starts an empty stream written to `path` (replacing a file of an earlier run).
    static void Open(std::string path);
    static bool IsOpen() { return !s_path.empty(); }
    // One report that reached a service's stand-in.
    static void Record(std::string_view service, std::string_view kind, std::string_view name,
                       const Parameters& parameters = {});
    // Writes what was recorded and closes the stream; nothing when it is not open.
    static void Close();

    // The line Record writes for a report.
    static std::string Line(std::string_view service, std::string_view kind, std::string_view name,
                            const Parameters& parameters);
    // The recorded lines so far, as the file holds them once written.
    static const std::string& Text() { return s_text; }
    static size_t LineCount() { return s_lines; }

private:
    static void Write();

    static inline std::string s_path;
    static inline std::string s_text;
    static inline size_t s_lines = 0;
    static inline size_t s_written = 0;  // lines handed to the file queue
    static inline float s_lastWrite = 0;
};

}  // namespace tovanest
