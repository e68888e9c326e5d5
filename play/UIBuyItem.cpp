/*
 * Sells one booster pack for diamonds and tells the caller once the purchase is done. The static
 * entry point stores the pack and the caller's action in the window before showing it, because the
 * show step fills the labels from that pack. A click on buy either books payment and item together
 * and closes the window, or opens the shop when the payment is refused. The caller's action waits
 * for the end of the hide, where the success flag decides whether it runs. Inside a level the
 * window also raises a flag on the game logic for as long as it is up.
 */
#include "play/UIBuyItem.h"

#include <string>
#include <utility>

#include "play/GameLogic.h"
#include "board/hits/GameUitil.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "play/LevelWindow.h"
#include "play/WindowsAbove.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "player/ScreenStates.h"

namespace tovanest {

namespace {

// Gives null when there is no app; both ScreenStates checks are asked with whatever this returns.
const State* CurrentState() { return App::Instance != nullptr ? App::Instance->CurentState() : nullptr; }

}  // namespace

void UIBuyItem::ShowBuyItem(GameItem item, std::function<void()> onFinish) {
    const BoosterPriceConfig::BoosterPackage* pack = BoosterPriceConfig::Instance().FindSingle(item);
    if (pack == nullptr) return;
    UIBuyItem* window = LevelWindow<UIBuyItem>();
    if (window == nullptr) return;
    // The pack is copied into the window, so later reads do not depend on the configuration entry.
    // It must be set before PopSub, since OnPreShow reads it.
    window->currentPackage = *pack;
    // Replaces the action of an earlier opening, so each opening reports to its own caller only.
    window->onBuyFinish = std::move(onFinish);
    UIWindowManager::Instance->PopSub(window);
}

void UIBuyItem::OnCreate() {
    imageItemIcon = GetChildComponent<platform::UiImage>("ImageItemIcon");
    textItemName = GetChildComponent<platform::RichLabel>("TextItemName");
    textItemCount = GetChildComponent<platform::RichLabel>("TextItemCount");
    textItemPrice = GetChildComponent<platform::RichLabel>("TextItemPrice");
    textTip = GetChildComponent<platform::RichLabel>("TipText");
    // Captures nothing and looks the manager up at click time, which lets both closing buttons
    // share it. Closing this way leaves buySuccess false, so the caller's action is not run.
    auto close = [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    };
    AddClickEvent("ButtonClose", close);
    AddClickEvent("UnderBtn", close);
    AddClickEvent("ButtonBuy", [this] { OnClickBuy(); });
}

void UIBuyItem::OnPreShow() {
    // Clears the result of the previous showing; without this a cancelled purchase could count as
    // bought.
    buySuccess = false;
    if (currentPackage && !currentPackage->items.empty()) {
        const BoosterPriceConfig::BoosterItem& first = currentPackage->items.front();
        // The item's name doubles as the localization key: the plain name gives the title, and the
        // same name behind "Des_" gives the description.
        const std::string name = ToString(first.item);
        if (imageItemIcon) AppExtensions::SetSprite(imageItemIcon.get(), GameUitil::GetPurchasedItemImg(first.item));
        if (textItemName) textItemName->setText(LocalizationManager::GetLocalizationStr(name));
        if (textItemCount) textItemCount->setText("x" + std::to_string(first.count));
        if (textItemPrice) textItemPrice->setText(std::to_string(currentPackage->price));
        if (textTip) textTip->setText(LocalizationManager::GetLocalizationStr("Des_" + name));
    }
    if (ScreenStates::IsLevel(CurrentState())) {
        // Paired with the reset in OnHideOver; both are done only when the current state is a
        // level.
        if (GameLogic* logic = GameLogic::Instance) logic->HasPopUI = true;
    }
}

void UIBuyItem::OnClickBuy() {
    if (!currentPackage || currentPackage->items.empty()) return;
    std::string source;
    const tovanest::State* state = CurrentState();
    if (ScreenStates::IsLevel(state)) {
        // The source labels the spending, and with a suffix the item grant: a purchase in a level
        // is recorded as "InGame" and "InGame_BuyItem".
        source = "InGame";
    } else if (ScreenStates::IsHome(state)) {
        source = "InMap";
    } else {
        GameDebug::LogError(Name(), "OnClickBuy On None State!");
    }
    const int price = currentPackage->price;
    const BoosterPriceConfig::BoosterItem& first = currentPackage->items.front();
    // The diamonds and the booster are one booking: a kill never keeps one without the other.
    bool paid = false;
    StoredBooking::Run("The purchase of " + std::to_string(first.count) + " " + ToString(first.item), [&] {
        paid = LocalUser::Current().UseMoney(price, source);
        // A refused payment leaves the booking before the item is added, so nothing is granted for
        // it.
        if (!paid) return;
        if (GameUserItemManager* items = GameUserItemManager::Instance) items->AddItem(first.item, first.count, 0, source + "_BuyItem");
    });
    if (!paid) {
        // Set before the shop is popped, so the shop opens with the source of this purchase
        // already in place. This window is not closed here, and its action stays stored for
        // another try.
        GlobalVars::PurchaseSource = source;
        if (UIWindow* shop = WindowsAbove::LevelWindow("UIShop")) UIWindowManager::Instance->PopSub(shop);
        return;
    }
    LocalUser::RefreshUseMoney(price);
    // Must be set before ClosePop, because OnHideOver reads it to decide whether the caller's
    // action runs.
    buySuccess = true;
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

void UIBuyItem::OnHideOver() {
    if (ScreenStates::IsLevel(CurrentState())) {
        if (GameLogic* logic = GameLogic::Instance) logic->HasPopUI = false;
    }
    // The action is taken out of the member before it is called. If it opens this window again,
    // the new action is stored in the emptied member and is not wiped when this call returns. On a
    // cancelled purchase it is dropped here.
    auto done = std::exchange(onBuyFinish, nullptr);
    if (buySuccess && done) done();
    buySuccess = false;
}

void UIBuyItem::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
