// The piggy bank's four windows; each reads the bank and its settings again when it shows.

#include <string>

#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/LocalizationManager.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "shop/PiggyBankConfig.h"
#include "shop/PiggyBankManager.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPiggyBank.h"
#include "shop/UIPiggyBuy.h"
#include "shop/UIPiggyInfo.h"
#include "shop/UIPiggyUpgrade.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// The saved level counts from 0. It indexes maxReward as it stands, while the pictures are
// numbered from 1, so callers add 1 for a picture: level 0 shows "a_bank_piggy_pic1".
int Level() { return LocalUser::Current().PiggyLevel; }

// Levels outside the table give 0 instead of reading past its end. UIPiggyBuy relies on this, as
// it also asks for level + 1: with three entries, Most(2) is the last one and Most(3) is 0.
int Most(int level) {
    const std::vector<int>& most = PiggyBankConfig::Instance().maxReward;
    return level >= 0 && level < static_cast<int>(most.size()) ? most[level] : 0;
}

void ClosePop() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

// Shared by the bank's own button and the upgrade offer, so both start the purchase through the
// manager. Without a manager the tap does nothing.
void Buy() {
    if (PiggyBankManager* piggy = PiggyBankManager::Instance) piggy->BuyPiggyBank();
}

// The price text of the offer that sells the current level; empty without one.
std::string Price() {
    // Looked up again on each call, because the offer depends on the current level and a text kept
    // from before an upgrade would show the old price.
    const PiggyBankManager* piggy = PiggyBankManager::Instance;
    const PurchaseSetting::ShopItem* item = piggy ? piggy->CurShopItem() : nullptr;
    return item ? PurchaseManager::GetStorePurchaseString(item->purchaseCode) : std::string();
}

// The big piggy picture of this edition.
std::string BigPiggy(int number) {
    // With no skin set the first edition's pictures are used. Number 2 gives "a_bank_piggy_big2"
    // there and "bank_safe_big_2" under another skin.
    const AppSkin* skin = App::Skin();
    const bool solvane = skin == nullptr || AppSkin::op_Equality(skin, &AppSkin::Solvane());
    return (solvane ? "a_bank_piggy_big" : "bank_safe_big_") + std::to_string(number);
}

// A label the template lacks is skipped, so a layout may leave one out without breaking the window
// that fills it.
void SetText(UIWindow& window, const char* name, const std::string& text) {
    if (platform::Text* label = window.GetChildComponent<platform::Text>(name)) label->setText(text);
}

void ShowPicture(UIWindow& window, const char* name, const std::string& sprite) {
    if (platform::UiImage* image = window.GetChildComponent<platform::UiImage>(name)) AppExtensions::SetSprite(image, sprite);
}

std::string Plain(float value) { return platform::format("{0}", value); }

}  // namespace

// ---- UIPiggyBank ----

void UIPiggyBank::OnCreate() {
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    AddClickEvent("ButtonInfo", [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->PopSub<UIPiggyInfo>();
    });
    AddClickEvent("ButtonBuy", [] {
        // The level is read at the tap, not when the button is bound, since it can rise while the
        // window object lives on. The limit must agree with the `level > 1` test that picks the
        // button's text in OnPreShow, or the label and the action would differ.
        if (Level() < 2) {
            if (UIWindowManager* windows = UIWindowManager::Instance) windows->Pop<UIPiggyBuy>();
        } else {
            Buy();
        }
    });
}

void UIPiggyBank::OnPreShow() {
    PiggyBankManager* piggy = PiggyBankManager::Instance;
    if (piggy == nullptr) return;
    // This call comes before the bank is read, so the texts below show the state as it stands
    // after it.
    piggy->OnPopTipWindow();
    const PiggyBankConfig& config = PiggyBankConfig::Instance();
    const int level = Level();
    // The diamonds needed are a share of the level's most. With a buyPercent of 0.5 and a most of
    // 25 this is 12.5: the tip receives the fraction, while "BuyCount" further down cuts it to 12.
    const float needed = config.buyPercent * static_cast<float>(Most(level));
    SetText(*this, "TextTips",
            piggy->CanBuy() ? LocalizationManager::GetLocalizationStr("UIPiggyBank_Tips2")
                            : platform::format(LocalizationManager::GetLocalizationStr("UIPiggyBank_Tips1"), Plain(needed)));
    SetText(*this, "BuyText", level > 1 ? Price() : LocalizationManager::GetLocalizationStr("UI_Btn_Open"));
    if (platform::UiImage* progress = GetChildComponent<platform::UiImage>("Progress")) progress->setFillAmount(piggy->CurProgress());
    // Outside the table "MaxCount" and the picture keep what they had, as there is no picture
    // number known to fit such a level.
    if (level >= 0 && level < static_cast<int>(config.maxReward.size())) {
        SetText(*this, "MaxCount", std::to_string(Most(level)));
        ShowPicture(*this, "MidPic", "a_bank_piggy_pic" + std::to_string(level + 1));
    }
    SetText(*this, "CurrentCount", std::to_string(piggy->CurDiamondCount()));
    SetText(*this, "TextDiamond", platform::format("{0}/{1}", piggy->CurDiamondCount(), Most(level)));
    SetText(*this, "BuyCount", std::to_string(static_cast<int>(needed)));
}

void UIPiggyBank::OnBackKey() { ClosePop(); }

// ---- UIPiggyBuy ----

void UIPiggyBuy::OnCreate() {
    AddClickEvent("ButtonBuy", [] { Buy(); });
    AddClickEvent("ButtonClose", [] { ClosePop(); });
}

void UIPiggyBuy::OnPreShow() {
    const PiggyBankManager* piggy = PiggyBankManager::Instance;
    const int level = Level();
    // At level 0 the main picture is "a_bank_piggy_upgrade1" and the tip shows big piggy 2, the
    // next level's, because the pictures count from 1. The counts below use the level itself:
    // Most(0) now and Most(1) next.
    ShowPicture(*this, "MidPic", "a_bank_piggy_upgrade" + std::to_string(level + 1));
    ShowPicture(*this, "TipPic", BigPiggy(level + 2));
    SetText(*this, "NowCount", std::to_string(Most(level)));
    SetText(*this, "NextCount", std::to_string(Most(level + 1)));
    SetText(*this, "NextLevelCount", std::to_string(Most(level + 1)));
    SetText(*this, "CurrentCount", std::to_string(piggy ? piggy->CurDiamondCount() : 0));
    SetText(*this, "BuyText", Price());
    const PurchaseSetting::ShopItem* item = piggy ? piggy->CurShopItem() : nullptr;
    // Takes its purchase code from the same offer as Price(), so the former price and the price
    // belong to one item. Without an offer both labels are emptied.
    SetText(*this, "NormalCost", item ? PurchaseManager::GetStoreBeforeDiscountString(item->purchaseCode, 0.5f) : std::string());
}

void UIPiggyBuy::OnBackKey() { ClosePop(); }

// ---- UIPiggyInfo ----

void UIPiggyInfo::OnCreate() {
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
    // The page shows fixed lines and nothing from the bank, so they are set once here and no
    // OnPreShow is needed.
    SetText(*this, "TextInfo", LocalizationManager::GetLocalizationStr("UIPiggyBank_Info"));
    SetText(*this, "ContinueText", LocalizationManager::GetLocalizationStr("UI_TapToContinue"));
}

void UIPiggyInfo::OnBackKey() { ClosePop(); }

// ---- UIPiggyUpgrade ----

void UIPiggyUpgrade::OnCreate() {
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
    SetText(*this, "TextUpgrade", LocalizationManager::GetLocalizationStr("UIPiggyUpgrade_Tips"));
    SetText(*this, "ContinueText", LocalizationManager::GetLocalizationStr("UI_TapToContinue"));
}

void UIPiggyUpgrade::OnPreShow() {
    // The level has already been raised by now, so its own number is the piggy after and the one
    // below it the piggy before. At level 1 that is picture 2 after and picture 1 before.
    const int level = Level();
    ShowPicture(*this, "PiggyAfter", BigPiggy(level + 1));
    ShowPicture(*this, "PiggyBefore", BigPiggy(level));
}

void UIPiggyUpgrade::OnBackKey() {
    // Popping the bank runs its OnPreShow, which reads the new level again.
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->Pop<UIPiggyBank>();
}

}  // namespace tovanest
