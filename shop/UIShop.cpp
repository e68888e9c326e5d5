/*
 * Wraps a UIShopView in a window: creation builds the view, showing refreshes it to the short
 * list, and updates are passed on to it. Showing and hiding also pause and resume the level's
 * reward clock, so the two must stay paired.
 */
#include "shop/UIShop.h"

#include <utility>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "play/GameLogic.h"
#include "player/ScreenStates.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

bool InLevel() { return ScreenStates::IsLevel(App::Instance != nullptr ? App::Instance->CurentState() : nullptr); }

void ClosePop() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace

void UIShop::OnCreate() {
    if (GameBundleManager::HasLoaded("ui/ui_shop")) GameBundleManager::LoadBundleSpriteAtlas("ui/ui_shop");
    AddClickEvent("BtnClose", [] { ClosePop(); });
    shopView = std::make_unique<UIShopView>();
    // The view has no click events of its own. It binds its buttons through this window's
    // AddClickEvent, so the window must outlive the view's use of the binder.
    shopView->Init(UIShopView::PopFrom::UIShop, Find("UIShopView", transform.get()),
                   [this](platform::Button* button, std::function<void()> action) { AddClickEvent(button, std::move(action)); });
}

void UIShop::OnPreShow() {
    if (InLevel()) {
        if (GameLogic* logic = GameLogic::Instance) logic->PauseRewardTime();
    }
    if (shopView) shopView->Refresh(false);
}

void UIShop::OnUpdate() {
    if (shopView) shopView->Update();
}

void UIShop::OnHideOver() {
    if (InLevel()) {
        if (GameLogic* logic = GameLogic::Instance) logic->ResumeRewardTime();
    }
}

void UIShop::OnBackKey() { ClosePop(); }

}  // namespace tovanest
