/*
 * Collects analytics reports as text lines in memory and hands the whole text to the file queue.
 * Open must come first; Record then appends lines and triggers a write when enough game time has
 * passed, and Close writes the rest. The static path doubles as the open mark, so it is cleared
 * only after the last write.
 */
#include "ads_analytics/AnalyticsStream.h"

#include <cstdio>

#include "platform/scene/FileQueue.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A name or kind on its line: tabs and line breaks would split the line, so they become spaces.
void AppendField(std::string& out, std::string_view text) {
    for (const char c : text) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
}

}  // namespace

void AnalyticsStream::Open(std::string path) {
    s_path = std::move(path);
    s_text.clear();
    s_lines = 0;
    s_written = 0;
    s_lastWrite = platform::Time::time();
    // Writing the empty text at once replaces an earlier run's file even if no report ever comes.
    Write();
}

std::string AnalyticsStream::Line(std::string_view service, std::string_view kind, std::string_view name,
                                  const Parameters& parameters) {
    std::string line;
    AppendField(line, service);
    line += '\t';
    AppendField(line, kind);
    line += '\t';
    AppendField(line, name);
    line += "\t{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) line += ',';
        AppendQuoted(line, parameters[i].first);
        line += ':';
        AppendQuoted(line, parameters[i].second);
    }
    line += "}\n";
    return line;
}

void AnalyticsStream::Record(std::string_view service, std::string_view kind, std::string_view name,
                             const Parameters& parameters) {
    if (!IsOpen()) return;
    s_text += Line(service, kind, name, parameters);
    ++s_lines;
    const float now = platform::Time::time();
    // Checked only when a report arrives: after a write at 10.0, a line at 10.4 waits and one at
    // 11.0 writes both.
    if (now - s_lastWrite >= kWriteInterval) {
        s_lastWrite = now;
        Write();
    }
}

// The whole stream, handed to the file queue's worker: the frame never waits for the disk.
void AnalyticsStream::Write() {
    platform::FileQueue::current().write(s_path, s_text);
    s_written = s_lines;
}

void AnalyticsStream::Close() {
    if (!IsOpen()) return;
    // Skips the write when the queue already has every line.
    if (s_written != s_lines) Write();
    s_path.clear();
    s_text.clear();
    s_lines = 0;
    s_written = 0;
}

}  // namespace tovanest
