#pragma once

namespace platform {
class Runtime;
}

namespace tovanest {

// A developer's way into one level: while the home screen loads, level N becomes the player's
// next level, and once the home has loaded the run opens it directly, the way the level-start
// window would. Only developer builds take it; any other build logs an error and goes on as usual.
class StageEntry {
public:
    StageEntry() = delete;
    // Watches the run's screen states (stage 0: nothing to do).
    static void Install(platform::Runtime& runtime, int stage);
};

}  // namespace tovanest
