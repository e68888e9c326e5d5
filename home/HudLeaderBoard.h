#pragma once

#include "home/HudManager.h"

namespace tovanest {

// The home screen's leaderboard page (page 1). Not there yet: the boards by player, team and
// country; the calls are only recorded (HudLeaderBoardCalls).
class HudManager::HudLeaderBoard {
public:
    // Builds the page once, when the home screen is created.
    static void OnCreate();
    // Refreshes the page; with checkName the nickname check comes first.
    static void Refresh(bool checkName);
};

}  // namespace tovanest
