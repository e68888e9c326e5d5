#pragma once

namespace tovanest {

class State;

// Which of the game's two screens a state is, for the folders below the screens: the level screen
// and the home screen fill in their answer as the first of each is made, so that before then a
// state is neither (none can be one yet).
class ScreenStates {
public:
    ScreenStates() = delete;

    // The state is the level screen (none: false).
    static bool IsLevel(const State* state) { return isLevel != nullptr && isLevel(state); }
    // The state is the home screen (none: false).
    static bool IsHome(const State* state) { return isHome != nullptr && isHome(state); }

    // The application's home-screen state, current or not (none: null).
    static State* HomeState() { return homeState != nullptr ? homeState() : nullptr; }

    static inline bool (*isLevel)(const State* state) = nullptr;
    static inline bool (*isHome)(const State* state) = nullptr;
    static inline State* (*homeState)() = nullptr;
};

}  // namespace tovanest
