#pragma once

namespace tovanest {

// The home screen's frame: its pages, its controls and its per-frame work.
// Not there yet: the home screen itself (its window, paged view, input blocker, pop-up queue and
// step sequence). This stand-in keeps what the tutorial overlay asks of it: whether the screen is
// shown (set by whoever shows it; tests script it) and its lock mark, with a count of the lock
// and unlock calls.
class HudManager {
public:
    HudManager() = delete;

    // True while the home screen frame is shown.
    static bool IsAcitve();
    // Marks the home screen's events locked.
    static void LockEvent();
    // When the home screen is shown, first runs the application's pending deferred action; then
    // clears the lock mark.
    static void UnLockEvent();

    // ---- the stand-in's state ----
    static bool Shown;
    static bool EventLocked;
    static int LockCalls;
    static int UnLockCalls;
    // Back to a hidden, unlocked screen with no call counted.
    static void Reset();
};

}  // namespace tovanest
