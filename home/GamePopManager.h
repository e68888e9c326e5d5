#pragma once

namespace tovanest {

// The level-end pop queue (a static class). Not there yet: the windows of the queue; WaitingCount
// stands for them, and a pop is only counted.
class GamePopManager {
public:
    GamePopManager() = delete;

    // A window waits in the level-end pop queue.
    static bool NeedPopWindowOnGameEnd() { return WaitingCount > 0; }
    // Takes the first waiting window out of the queue and pops it.
    static void PopWindowOnGameEnd() {
        if (WaitingCount > 0) --WaitingCount;
        ++PoppedCount;
    }

    // Forgets the windows queued for the level's end.
    static void ClearWindow() { WaitingCount = 0; }

    static inline int WaitingCount = 0;
    static inline int PoppedCount = 0;
};

}  // namespace tovanest
