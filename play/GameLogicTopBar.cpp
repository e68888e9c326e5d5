// The board and the in-level top bar around a level: the bar shows when the board is set up and
// hides when it goes; the board itself hides when the player leaves for the home screen.

#include <exception>
#include <functional>
#include <string>

#include "play/GameLogic.h"
#include "framework/services/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "play/UIGameTop.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

void GameLogic::ShowUI(const std::function<void()>& /*action*/) {
    UIWindowManager* manager = UIWindowManager::Instance;
    if (manager == nullptr) return;
    try {
        if (!manager->IsActive<UIGameTop>()) manager->Show(manager->Get<UIGameTop>());
    } catch (const std::exception& error) {
        // A bar that cannot be made leaves the level without it; the board plays on.
        GameDebug::LogError("GameLogic", std::string("the top bar: ") + error.what());
    }
}

void GameLogic::HideUI(bool noAnim) {
    UIWindowManager* manager = UIWindowManager::Instance;
    // A bar that was never made has nothing to hide.
    if (manager == nullptr || !manager->HasLoad<UIGameTop>()) return;
    UIGameTop* bar = manager->Get<UIGameTop>();
    if (noAnim) {
        manager->HideWithoutAnim(bar);
    } else if (bar->Activite()) {
        manager->Hide(bar);
    }
}

UIGameTop* GameLogic::GameTop() const {
    UIWindowManager* manager = UIWindowManager::Instance;
    if (manager == nullptr) return nullptr;
    return manager->Get<UIGameTop>(UIWindowManager::GetWindowName<UIGameTop>());
}

GameTopBar* GameLogic::TopBar() const { return GameTop(); }

void GameLogic::HideGameArea() {
    if (platform::SceneObject* board = gameAreaPrefab.get()) board->setActive(false);
}

}  // namespace tovanest
