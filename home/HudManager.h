#pragma once

#include "platform/scene/Ref.h"

namespace tovanest {

class PageView;

// The home screen (a static class). Not there yet: the screen, its pages and its sequences; the
// calls are only counted, and Shown stands for the screen's frame being shown. The reference to
// its paged view is here, which the home screen sets to the PageView on its child "HUDUIWindow"
// when it is built; until then it reads none, and a sideways drag on an inner list
// (ScrollViewPageDragger) moves nothing.
class HudManager {
public:
    HudManager() = delete;

    static platform::Ref<PageView> pageView;
    static inline bool Shown = false;

    // True while the home screen frame is shown.
    static bool IsAcitve() { return Shown; }
    // Marks the home screen's events locked.
    static void LockEvent() {
        ++LockEventCount;
        EventLocked = true;
    }
    // When the screen is shown, first runs the application's newest deferred unexpected-flow
    // action; then clears the lock mark.
    static void UnLockEvent();
    // A pop window opened over the home screen.
    static void OnPopWindow() { ++PopWindowCount; }
    // The last pop window over the home screen closed.
    static void OnClosePopWindow() { ++ClosePopWindowCount; }
    // The home screen's per-frame work.
    static void Update() { ++UpdateCount; }

    static inline bool EventLocked = false;
    static inline int LockEventCount = 0;
    static inline int UnLockEventCount = 0;
    static inline int PopWindowCount = 0;
    static inline int ClosePopWindowCount = 0;
    static inline int UpdateCount = 0;
    static void Reset();
};

}  // namespace tovanest
