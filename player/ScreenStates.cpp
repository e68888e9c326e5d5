/*
 * Makes new screen states through the installed function pointers; an unset pointer gives null.
 */
#include "player/ScreenStates.h"

#include "framework/app/State.h"

namespace tovanest {

std::unique_ptr<State> ScreenStates::NewLevel() { return newLevel != nullptr ? newLevel() : nullptr; }

std::unique_ptr<State> ScreenStates::NewHome(int roomIndex) { return newHome != nullptr ? newHome(roomIndex) : nullptr; }

}  // namespace tovanest
