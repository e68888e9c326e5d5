#pragma once

#include "ui/UIWindowManager.h"

namespace tovanest {

// The login window. Not there yet: the window's template and its sign-in buttons; showing the
// play button is only counted.
class UILogin : public UIWindow {
public:
    // Shows the play button.
    void ShowPlayBtn() { ++ShowPlayBtnCount; }
    int ShowPlayBtnCount = 0;
};

}  // namespace tovanest
