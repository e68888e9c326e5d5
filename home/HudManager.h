#pragma once

namespace tovanest {

// The home screen (a static class). Not there yet: the screen, its pages and its sequences; the
// calls are only counted, and Shown stands for the screen's frame being shown.
class HudManager {
public:
    HudManager() = delete;

    static inline bool Shown = false;

    // True while the home screen frame is shown.
    static bool IsAcitve() { return Shown; }
    static void LockEvent() { ++LockEventCount; }
    // When the screen is shown, first runs the application's newest deferred unexpected-flow
    // action.
    static void UnLockEvent();
    // A pop window opened over the home screen.
    static void OnPopWindow() { ++PopWindowCount; }
    // The last pop window over the home screen closed.
    static void OnClosePopWindow() { ++ClosePopWindowCount; }
    // The home screen's per-frame work.
    static void Update() { ++UpdateCount; }

    static inline int LockEventCount = 0;
    static inline int UnLockEventCount = 0;
    static inline int PopWindowCount = 0;
    static inline int ClosePopWindowCount = 0;
    static inline int UpdateCount = 0;
    static void Reset();
};

}  // namespace tovanest
