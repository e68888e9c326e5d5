#include "home/HudManager.h"

#include "framework/TovanesteApp.h"

namespace tovanest {

bool HudManager::Shown = false;
bool HudManager::EventLocked = false;
int HudManager::LockCalls = 0;
int HudManager::UnLockCalls = 0;

bool HudManager::IsAcitve() { return Shown; }

void HudManager::LockEvent() {
    ++LockCalls;
    EventLocked = true;
}

void HudManager::UnLockEvent() {
    ++UnLockCalls;
    if (Shown) {
        if (TovanesteApp* app = TovanesteApp::RealInstance()) app->ExecUpExceptFlow();
    }
    EventLocked = false;
}

void HudManager::Reset() {
    Shown = false;
    EventLocked = false;
    LockCalls = 0;
    UnLockCalls = 0;
}

}  // namespace tovanest
