#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// Tells the player that the rewards an ended pass left unclaimed were collected for them. Its
// button (and the back key) hands over to the reward reveal, which replaces it, without icon
// flights to the home screen.
class UIBattlePassEnd : public UIWindow {
protected:
    void OnCreate() override;
    void OnBackKey() override;
};

}  // namespace tovanest
