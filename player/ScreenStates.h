#pragma once

#include <memory>

namespace tovanest {

class State;

// The game's two screens, the level screen and the home screen, for the folders below them. Which
// screen a state is and where the home screen's state is: each screen fills in its answer as the
// first of it is made, so that before then a state is neither (none can be one yet). New screen
// states: the screens fill these in at start-up (HomeScreens::Install); without them there is
// none, and the application logs the change it was asked for and stays where it is.
class ScreenStates {
public:
    ScreenStates() = delete;

    // The state is the level screen (none: false).
    static bool IsLevel(const State* state) { return isLevel != nullptr && isLevel(state); }
    // The state is the home screen (none: false).
    static bool IsHome(const State* state) { return isHome != nullptr && isHome(state); }

    // The application's home-screen state, current or not (none: null).
    static State* HomeState() { return homeState != nullptr ? homeState() : nullptr; }
    // A new level screen; a new home screen on the room at roomIndex (-1: the room the player
    // last viewed).
    static std::unique_ptr<State> NewLevel();
    static std::unique_ptr<State> NewHome(int roomIndex);

    static inline bool (*isLevel)(const State* state) = nullptr;
    static inline bool (*isHome)(const State* state) = nullptr;
    static inline State* (*homeState)() = nullptr;
    static inline std::unique_ptr<State> (*newLevel)() = nullptr;
    static inline std::unique_ptr<State> (*newHome)(int roomIndex) = nullptr;
};

}  // namespace tovanest
