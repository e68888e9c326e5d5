/*
 * Builds the shop list inside the home screen's shop page and keeps the gift dot in step with the
 * daily gift. OnCreate wires the pieces together: the callbacks of the battle-pass row, the
 * tutorial hooks in MapFtue and the handlers of shopView. Refresh and OnUpdate then pass the
 * page's events on to that view. The state is static and empty until OnCreate succeeds, so before
 * that, and again after Reset, the list and the dot ignore these calls.
 */
#include "home/HudShopBoard.h"

#include <string>

#include "content/GameBundleManager.h"
#include "events/BattlePassManager.h"
#include "events/UIBattlePassTicket.h"
#include "home/MapFtue.h"
#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "player/GlobalVars.h"
#include "shop/PurchaseSetting.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/UIShopView.h"
#include "shop/UIShopViewBattlePass.h"
#include "ui/windows/UIWindow.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

constexpr const char* kTag = "HudShopBoard";

// Climbs to the root of the hierarchy, so a search from there also reaches nodes outside the page.
platform::Transform* TopOf(platform::Transform& node) {
    platform::Transform* top = &node;
    while (top->parent()) top = top->parent();
    return top;
}

// A missing manager counts as no gift, so a true answer also proves that Instance is set; the
// tutorial hook in OnCreate relies on this.
bool GiftWaiting() {
    const ShopDailyGiftManager* gift = ShopDailyGiftManager::Instance;
    return gift != nullptr && gift->IsActive() && !gift->ClaimedToday();
}

// The shop list's battle-pass row: on sale while the pass is active and this week's ticket is not
// bought; it sells the ticket offer the pass chooses and its button opens the ticket window.
void FillBattlePassRow() {
    // The callbacks look the manager up on each call instead of capturing it, so the row follows a
    // pass that appears or is replaced later.
    UIShopViewBattlePass::onSale = [] {
        const BattlePassManager* pass = BattlePassManager::instance;
        return pass != nullptr && pass->m_isActive && !pass->CurrentData.paid;
    };
    UIShopViewBattlePass::shopItem = []() -> const PurchaseSetting::ShopItem* {
        const BattlePassManager* pass = BattlePassManager::instance;
        return pass != nullptr ? pass->GetShopItem() : nullptr;
    };
    UIShopViewBattlePass::openTicket = [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->PopSub<UIBattlePassTicket>();
    };
}

}  // namespace

void HudManager::HudShopBoard::OnCreate() {
    platform::SceneObject* page = HudManager::shopBoard.get();
    if (!page) {
        GameDebug::LogError(kTag, "the home screen has no shop page; the page is not built");
        return;
    }
    if (GameBundleManager::HasLoaded("ui/ui_shop")) GameBundleManager::LoadBundleSpriteAtlas("ui/ui_shop");
    if (!GameObjectPool::Instance().CreatePrefab(ContentTemplate, &page->transform())) {
        GameDebug::LogError(kTag, std::string("the page content \"") + ContentTemplate + "\" is missing");
        return;
    }
    FillBattlePassRow();
    MapFtue::Hooks().shopDailyGiftDue = [] {
        return GiftWaiting() && ShopDailyGiftManager::Instance->PopGiftItemFirst();
    };
    // ResetContent checks shopView itself, so the hook may stay installed after Reset.
    MapFtue::Hooks().resetShopContent = [] { ResetContent(); };
    shopView = std::make_unique<UIShopView>();
    // The list's root is searched under the page, so the content prefab has to be created first.
    shopView->Init(UIShopView::PopFrom::HUDShopBoard, UIWindow::Find("UIShopView", &page->transform()),
                   [](platform::Button* button, std::function<void()> action) {
                       HudManager::AddClickEvent(button, std::move(action), true);
                   });
    // The flag is set after Refresh, so dailyGiftConverted still gives the earlier value while the
    // rows are being refreshed.
    shopView->onDailyGiftClaimed = [] {
        Refresh();
        IsGetDailyGift = true;
    };
    shopView->dailyGiftConverted = [] { return IsGetDailyGift; };
    platform::Transform* dot = UIWindow::Find("ShopDot", TopOf(page->transform()));
    // Without a dot both references stay empty and RefreshDot returns early.
    shopDot = dot ? platform::Ref<platform::SceneObject>(&dot->gameObject()) : platform::Ref<platform::SceneObject>();
    textShopDot = dot ? platform::Ref<platform::Text>(UIWindow::GetChildComponent<platform::Text>("TextShopDot", dot))
                      : platform::Ref<platform::Text>();
}

void HudManager::HudShopBoard::Refresh() {
    GlobalVars::PurchaseSource = PurchaseSource;
    if (shopView) shopView->Refresh(true);
    RefreshDot();
}

void HudManager::HudShopBoard::RefreshDot() {
    platform::SceneObject* dot = shopDot.get();
    if (!dot) return;
    const bool waiting = GiftWaiting();
    dot->setActive(waiting);
    // A hidden dot keeps its old text.
    if (waiting && textShopDot) textShopDot->setText("1");
}

void HudManager::HudShopBoard::ResetContent() {
    if (shopView) shopView->ResetContent();
}

void HudManager::HudShopBoard::OnUpdate() {
    if (shopView) shopView->Update();
}

void HudManager::HudShopBoard::Reset() {
    shopView.reset();
    shopDot = {};
    textShopDot = {};
    IsGetDailyGift = false;
}

}  // namespace tovanest
