#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// Shown after a purchase that raised the piggy level, once the diamonds are revealed: the piggy
// before and after. Back brings the piggy bank's window again, at its new level. Not there yet:
// the "UIGameWin_TextAlpha" motion of its continue line; the line stands still.
class UIPiggyUpgrade : public UIWindow {
protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;
};

}  // namespace tovanest
