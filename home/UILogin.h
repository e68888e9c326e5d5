#pragma once

#include "ui/UIWindowManager.h"

namespace tovanest {

// The login window. Not there yet: the window's template and its sign-in buttons; showing the
// play button is only counted, and the play action is OnClickPlay.
class UILogin : public UIWindow {
public:
    // Shows the play button.
    void ShowPlayBtn() { ++ShowPlayBtnCount; }
    int ShowPlayBtnCount = 0;
    bool PlayBtnShown() const { return ShowPlayBtnCount > 0; }

    // The play button: changes to the home screen with the room last viewed, once.
    void OnClickPlay();

private:
    bool m_played = false;
};

}  // namespace tovanest
