#pragma once

#include "ui/windows/UIWindow.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// The collection event's intro.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UICollectElementHelp : public UIWindow {
public:
    // The back key closes the intro.
    void OnBackKey() override {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    }
};

}  // namespace tovanest
