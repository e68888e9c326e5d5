#include "home/HudManager.h"

#include "framework/TovanesteApp.h"
#include "ui/PageView.h"

namespace tovanest {

platform::Ref<PageView> HudManager::pageView;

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
