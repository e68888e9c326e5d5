#pragma once

#include "home/HudManager.h"

namespace tovanest {

// The home screen's settings page (page 4). Not there yet: the page's switches and buttons;
// building it does nothing.
class HudManager::SettingBoard {
public:
    // Builds the page once, when the home screen is created.
    static void OnCreate() {}
};

}  // namespace tovanest
