#pragma once

#include "ui/UIWindowManager.h"

namespace tovanest {

// The level-start window. Not there yet: the window's template, the level's goals and boosters;
// only the retry mark.
class UIStage : public UIWindow {
public:
    // The window was opened for a retry of the same level.
    bool isRetry = false;
};

}  // namespace tovanest
