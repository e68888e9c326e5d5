#pragma once

#include "ui/windows/UIWindow.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// The battle pass.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIBattlePass : public UIWindow {
public:
    // Set before the window pops after a win raised the pass's level: it plays its level-up
    // effect. Not there yet: the effect.
    bool m_needPlayEffect = false;

protected:
    // The back key closes the window (the intro pop-up opens it once a week).
    void OnBackKey() override {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    }
};

}  // namespace tovanest
