#include "home/HudManager.h"

#include "framework/GameAudioManager.h"
#include "framework/TovanesteApp.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIWindowManager.h"
#include "ui/PageView.h"

namespace tovanest {

platform::Ref<PageView> HudManager::pageView;
platform::Ref<platform::SceneObject> HudManager::shopBoard;
platform::Ref<platform::SceneObject> HudManager::settingBoard;

void HudManager::AddClickEvent(platform::Button* bt, std::function<void()> action, bool playSound) {
    if (!bt) return;
    bt->onClick().add([action = std::move(action), playSound] {
        if (playSound) GameAudioManager::PlaySound(UIWindowManager::DefaultClickSound);
        if (action) action();
    });
}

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
