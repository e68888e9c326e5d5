#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The piggy bank's window: the diamonds saved, the fill bar, what is needed before it can be
// bought, and its buy button (at the last level the price, which buys at once; before it "Open",
// which shows the upgrade offer UIPiggyBuy). Opened by the home screen's piggy button and by the
// piggy bank's two pop-ups.
class UIPiggyBank : public UIWindow {
protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;
};

}  // namespace tovanest
