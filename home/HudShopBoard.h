#pragma once

#include "home/HudManager.h"

namespace tovanest {

// The home screen's shop page (page 0). Not there yet: the embedded shop list and its dot; the
// calls do nothing.
class HudManager::HudShopBoard {
public:
    // Builds the page once, when the home screen is created.
    static void OnCreate() {}
    static void Refresh() {}
    static void RefreshDot() {}
    // Whether the shop's daily gift was claimed during this visit of the page.
    static inline bool IsGetDailyGift = false;
};

}  // namespace tovanest
