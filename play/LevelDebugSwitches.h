#pragma once

namespace tovanest {

// The developer switches the level flow reads beyond the board's (board/BoardHooks.h). The
// developer settings fill them in at the game's start-up; one nobody filled in reads as off.
class LevelDebugSwitches {
public:
    LevelDebugSwitches() = delete;

    // Every level is played on its last move.
    static bool AutoLose() { return autoLose != nullptr && autoLose(); }

    static inline bool (*autoLose)() = nullptr;
};

}  // namespace tovanest
