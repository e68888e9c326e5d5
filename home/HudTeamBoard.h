#pragma once

#include "home/HudManager.h"

namespace tovanest {

// The home screen's team page (page 3). Not there yet: the team page and its chat board; the
// calls are only recorded.
class HudManager::HudTeamBoard {
public:
    // Builds the page once, when the home screen is created.
    static void OnCreate() { ++CreateCount; }
    static void Refresh() { ++RefreshCount; }
    static void RefreshDot() { ++RefreshDotCount; }
    static inline int CreateCount = 0;
    static inline int RefreshCount = 0;
    static inline int RefreshDotCount = 0;
};

}  // namespace tovanest
