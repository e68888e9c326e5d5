#include "home/HudManager.h"

#include "framework/TovanesteApp.h"
#include "ui/PageView.h"

namespace tovanest {

platform::Ref<PageView> HudManager::pageView;

void HudManager::UnLockEvent() {
    ++UnLockEventCount;
    if (Shown) {
        if (TovanesteApp* app = TovanesteApp::RealInstance()) app->ExecUpExceptFlow();
    }
    EventLocked = false;
}

void HudManager::Reset() {
    Shown = false;
    Created = false;
    EventLocked = false;
    CreateCount = ShowCount = HideCount = 0;
    LockEventCount = UnLockEventCount = PopWindowCount = ClosePopWindowCount = UpdateCount = 0;
}

}  // namespace tovanest
