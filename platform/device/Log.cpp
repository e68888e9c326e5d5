/*
 * Turns each message into an entry stamped with a frame number and hands it to up to three places:
 * stderr, the registered sinks and the captured list. All settings and entries live in one static
 * state, and the level functions funnel into write. The state has no lock, so calls from several
 * threads need ordering from outside.
 */
#include "platform/device/Log.h"

#include <cstdio>
#include <map>

namespace platform {

namespace {

struct LogState {
    bool capture = false;
    bool echo = false;
    std::vector<LogEntry> entries;
    std::function<int64_t()> frameSource;
    std::map<int, std::function<void(const LogEntry&)>> sinks;
    // Grows with every sink and is never reset, so the id of a removed sink cannot come to mean
    // another one.
    int nextSinkId = 1;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // The text is copied, so the caller's view need not outlive the call. Without a frame source
    // the frame is 0.
    LogEntry entry{level, std::string(text), s.frameSource ? s.frameSource() : 0};
    if (s.echo) {
        std::fprintf(stderr, "[%lld] %s: ", static_cast<long long>(entry.frame), toString(level));
        // Written by length, because a string view need not end in a null character and the text
        // may contain one.
        std::fwrite(entry.text.data(), 1, entry.text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (!s.sinks.empty()) {
        // A sink may add or remove sinks (itself included) while it runs: call copies, in id order,
        // and skip the ones removed meanwhile.
        std::vector<int> ids;
        ids.reserve(s.sinks.size());
        for (const auto& [id, sink] : s.sinks) ids.push_back(id);
        for (int id : ids) {
            auto it = s.sinks.find(id);
            if (it == s.sinks.end()) continue;
            // A copy keeps the function alive if the sink removes itself while it runs.
            auto sink = it->second;
            sink(entry);
        }
    }
    // Comes last because the move empties the entry. If a sink logs something itself, that inner
    // entry is therefore captured before this one.
    if (s.capture) s.entries.push_back(std::move(entry));
}

// Turning capture off keeps the entries gathered so far; clear removes them.
void Log::setCapture(bool on) { state().capture = on; }
const std::vector<LogEntry>& Log::entries() { return state().entries; }
void Log::clear() { state().entries.clear(); }

size_t Log::count(LogLevel level, std::string_view substring) {
    size_t n = 0;
    for (const auto& e : state().entries) {
        // An empty substring is found in every text, so it counts all entries of the level.
        if (e.level == level && e.text.find(substring) != std::string::npos) ++n;
    }
    return n;
}

bool Log::contains(LogLevel level, std::string_view substring) { return count(level, substring) > 0; }

void Log::setEcho(bool on) { state().echo = on; }
void Log::setFrameSource(std::function<int64_t()> source) { state().frameSource = std::move(source); }

int Log::addSink(std::function<void(const LogEntry&)> sink) {
    LogState& s = state();
    int id = s.nextSinkId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

}  // namespace platform
