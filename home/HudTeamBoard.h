#pragma once

#include "home/HudManager.h"

namespace tovanest {

// The home screen's team page (page 3). Not there yet: the team page and its chat board; the
// calls are only recorded (HudTeamBoardCalls).
class HudManager::HudTeamBoard {
public:
    // Builds the page once, when the home screen is created.
    static void OnCreate();
    static void Refresh();
    static void RefreshDot();
};

}  // namespace tovanest
