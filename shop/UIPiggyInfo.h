#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The piggy bank's help page, over its window. Not there yet: the "UIGameWin_TextAlpha" motion
// of its continue line (no such preset in the animation data); the line stands still.
class UIPiggyInfo : public UIWindow {
protected:
    void OnCreate() override;
    void OnBackKey() override;
};

}  // namespace tovanest
