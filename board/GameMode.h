#pragma once

namespace tovanest {

// Kind of level being played (a class-wide value of the running board).
enum class GameMode : int {
    Normal = 0,  // campaign level
    League = 1,  // champion-league level
};

}  // namespace tovanest
