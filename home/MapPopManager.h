#pragma once

#include <string_view>

namespace tovanest {

// The home pop-up queue (a static class). Not there yet: the queue itself; only the once-a-day
// record of window reports.
class MapPopManager {
public:
    MapPopManager() = delete;

    // True when the window's report was recorded today (the stored int window name +
    // "LogEventToday" holds today's day of the year); otherwise records today and answers false.
    static bool LogEventToday(std::string_view windowName);
};

}  // namespace tovanest
