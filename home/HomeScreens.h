#pragma once

namespace tovanest {

// Fills in, at start-up, the new screen states the folders below the screens ask for
// (ScreenStates::NewLevel, ScreenStates::NewHome).
class HomeScreens {
public:
    HomeScreens() = delete;

    static void Install();
};

}  // namespace tovanest
