#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

// The out-of-lives funnel (a static class): a latch set when the player runs out of hearts and
// cleared, with the way the hearts came back, when hearts are added. Not there yet: the analytics
// event itself; the tracked kinds ("Out", "AdsFill", "WaitFill", ...) are only kept in Tracked.
class OutOfHeartManager {
public:
    OutOfHeartManager() = delete;

    // Sets the latch once and tracks "Out"; nothing while it is set.
    static void ShowOutOfHeart();
    // When the latch is set: clears it and tracks how the hearts were filled ("AdsFill" for
    // "Ads", "WaitFill" for "Auto", "DiamondFill" for "Money", "ItemFill" for "PreGameItem",
    // else the source itself).
    static void SolveOutOfHeart(std::string_view source);

    static inline bool Latched = false;
    static inline std::vector<std::string> Tracked;
};

}  // namespace tovanest
