#pragma once

#include <string>
#include <string_view>

#include "player/GameItem.h"

namespace tovanest {

// The time-limited items (unlimited rainbow, bomb, line and hearts, and the double collect):
// each is a named countdown of the local clock, in force while it runs, so windows survive
// restarts and end with their countdown. The pre-level rainbow, bomb and line share the window
// of their unlimited counterpart. Every other item has no window. Main thread only.
class InfiniteItemManager {
public:
    InfiniteItemManager() = delete;

    // The countdown name: "FreeRainbow", "FreeBomb", "FreeFly", "FreeHeartStart"; the empty text
    // for the double collect and for every item without a window.
    static std::string GetKey(GameItem item);
    // The item has a window of its own or shares one (GetKey names it, or it is the double collect).
    static bool HasWindow(GameItem item);
    // Starts the item's window for lastMinute minutes, or lengthens a running one by as much.
    // An item without a window is refused with a logged error.
    static void StartInfiniteItem(GameItem item, int lastMinute, std::string_view source);
    // The item's window runs; false for items without one.
    static bool HasInfiniteItem(GameItem item);
    // The time left as the countdowns write it; "00:00:00" when no window runs.
    static std::string GetInfiniteItemTimeString(GameItem item);
    // Reports one use of an unlimited booster at a level start.
    static void StatisticsInfiniteItem(GameItem item);
};

}  // namespace tovanest
