#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The champion league's help page, opened over the league window.
class UIChampionHelp : public UIWindow {
protected:
    void OnCreate() override;
    void OnBackKey() override;
};

}  // namespace tovanest
