#include "home/HudManager.h"

#include "framework/TovanesteApp.h"

namespace tovanest {

void HudManager::UnLockEvent() {
    ++UnLockEventCount;
    if (!Shown) return;
    if (TovanesteApp* app = TovanesteApp::RealInstance()) app->ExecUpExceptFlow();
}

void HudManager::Reset() {
    Shown = false;
    LockEventCount = UnLockEventCount = PopWindowCount = ClosePopWindowCount = UpdateCount = 0;
}

}  // namespace tovanest
