#pragma once

namespace tovanest {

// A team's activity in the current week, stored as its number in "activity".
enum class TeamActivity : int {
    Low = 0,
    Medium = 1,
    High = 2,
};

}  // namespace tovanest
