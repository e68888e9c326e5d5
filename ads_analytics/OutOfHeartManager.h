#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

// The out-of-lives funnel (a static class): a latch set when the out-of-lives window is about to
// show and cleared, with the way the lives came back, by the first gain of lives after it; each
// moment is sent to the second edition's service as "outof_heart" with its "type". The latch is
// clear at the start of every run and never stored.
class OutOfHeartManager {
public:
    OutOfHeartManager() = delete;

    // Sets the latch and sends "Out"; nothing while it is set.
    static void ShowOutOfHeart();
    // When the latch is set: clears it and sends how the lives came back ("AdsFill" for "Ads",
    // "WaitFill" for "Auto", "DiamondFill" for "Money", "ItemFill" for "PreGameItem", any other
    // source as it came); nothing otherwise.
    static void SolveOutOfHeart(std::string_view source);

    static inline bool Latched = false;
    // The types sent in this run, in order.
    static inline std::vector<std::string> Tracked;
};

}  // namespace tovanest
