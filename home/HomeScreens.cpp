/*
 * Installs the two factories through which lower folders create a level or home state without
 * naming its class.
 */
#include "home/HomeScreens.h"

#include <memory>

#include "home/GameState.h"
#include "home/MapState.h"
#include "player/ScreenStates.h"

namespace tovanest {

void HomeScreens::Install() {
    ScreenStates::newLevel = []() -> std::unique_ptr<State> { return std::make_unique<GameState>(); };
    ScreenStates::newHome = [](int roomIndex) -> std::unique_ptr<State> { return std::make_unique<MapState>(roomIndex); };
}

}  // namespace tovanest
