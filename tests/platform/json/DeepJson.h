#pragma once

#include <cstddef>
#include <string>

#include "platform/device/Log.h"

namespace platform {

// Nesting no reader of outside bytes may follow: a parse without the depth limit overflows the
// stack on it.
inline constexpr int kHostileDepth = 48000;

// {"a":[[...[]...]],"b":1}, nested `depth` levels in all (the outer object is one of them). The
// sibling key after the deep member is what hurts: storing it grows the outer object, which
// copies the deep member level by level.
inline std::string deepJson(int depth = kHostileDepth) {
    const auto arrays = static_cast<std::size_t>(depth - 1);
    return "{\"a\":" + std::string(arrays, '[') + std::string(arrays, ']') + ",\"b\":1}";
}

// The reason platform::json::parse gives for too deep a text.
inline constexpr const char* kTooDeep = "nested deeper than 512 levels";

// The error entries of the log, one per line: what the readers said when they refused.
inline std::string loggedErrors() {
    std::string text;
    for (const LogEntry& e : Log::entries())
        if (e.level == LogLevel::Error) text += e.text + "\n";
    return text;
}

}  // namespace platform
