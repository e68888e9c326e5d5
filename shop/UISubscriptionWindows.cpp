// The VIP subscription's two windows: the offer and the daily gift box.

#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/text/Format.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/UIAddStep.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "shop/PurchaseManager.h"
#include "shop/SubscribeManager.h"
#include "shop/UIShop.h"
#include "shop/UISubscription.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIWaiting.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

SubscribeManager* Vip() { return SubscribeManager::Instance; }

// Without a manager the player counts as not subscribed, so the window shows the buy button.
bool Subscribed() { return Vip() != nullptr && Vip()->IsSubscribed(); }

void Buy() {
    if (SubscribeManager* vip = Vip()) vip->BuySubscribe();
}

void SetActive(platform::Button* button, bool active) {
    if (button != nullptr) button->gameObject().setActive(active);
}

void Event(const std::string& name) {
    // The two services are independent: if one is absent, the other still gets the event.
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(name, {});
}

// The window that opened `window`, by name; empty when nothing did.
std::string Origin(const UIWindow& window) {
    const UIWindow* from = window.PopFrom();
    return from != nullptr ? from->Name() : std::string();
}

// Takes a pointer to the skin's field rather than its text, so the link is read at the click and
// not when the button is bound. With no skin, or with an empty link, the click does nothing.
void OpenLink(std::string AppSkin::*link) {
    const AppSkin* skin = App::Skin();
    if (skin != nullptr && !(skin->*link).empty()) platform::AppServices::openURL(skin->*link);
}

}  // namespace

// ---- UISubscription ----

void UISubscription::OnCreate() {
    // The crown lives in the offer's own atlas, loaded only now; until then the template shows the
    // small VIP icon of the windows' atlas.
    GameBundleManager::LoadBundleSpriteAtlas("ui/ui_subscription");
    if (platform::UiImage* crown = GetChildComponent<platform::UiImage>("Crown")) AppExtensions::SetSprite(crown, "a_vip_crown");
    btnClose = GetChildComponent<platform::Button>("CloseBtn");
    btnBuy = GetChildComponent<platform::Button>("BtnBuy");
    btnBought = GetChildComponent<platform::Button>("BtnBought");
    btnPrivacy = GetChildComponent<platform::Button>("BtnPrivacyPolicy");
    btnTerms = GetChildComponent<platform::Button>("BtnTermsOfUse");
    buttonRestore = GetChildComponent<platform::Button>("ButtonRestore");
    if (platform::Transform* active = Find("ImageActive", transform.get())) m_flagActive = &active->gameObject();
    textPrice = GetChildComponent<platform::Text>("FreeTip");
    textPriceTips = GetChildComponent<platform::Text>("FreeTips");
    textTip = GetChildComponent<platform::Text>("Tip");
    SetActive(buttonRestore.get(), false);

    AddClickEvent(btnClose.get(), [this] { Close(); });
    // Only this button logs the subscribe click; the bought button below calls the same Buy
    // without logging it, and with a different click sound.
    AddClickEvent(btnBuy.get(), [] {
        SubscribeManager::LogEventSubscribeClick();
        Buy();
    });
    AddClickEvent(btnBought.get(), [] { Buy(); }, true, "sound_button_failed");
    AddClickEvent(btnPrivacy.get(), [] { OpenLink(&AppSkin::Url_PrivacyPolicy); });
    AddClickEvent(btnTerms.get(), [] { OpenLink(&AppSkin::Url_UserService); });
    AddClickEvent(buttonRestore.get(), [this] {
        // An existing subscriber gets a tip, and the store is not asked.
        if (Subscribed()) {
            UIWindowManager* windows = UIWindowManager::Instance;
            if (UIGameTips* tips = windows ? windows->Get<UIGameTips>() : nullptr) tips->ShowLocalizationTips("Subscribe_TipInfo_Subscribed", 2.0f);
            return;
        }
        UIWindowManager* windows = UIWindowManager::Instance;
        // The overlay goes up before the restore is requested, so OnRestore finds it there to take
        // down even if the answer comes at once.
        if (UIWaiting* waiting = windows ? windows->Get<UIWaiting>() : nullptr) waiting->ShowWaiting(10.0f, "Loading");
        PurchaseManager::Restore([this](bool success) { OnRestore(success); });
    });
    // Refresh fetches its localized strings anew on each call, which is why it can serve directly
    // as the language listener.
    MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE, MessageCenter::MessageNoParam::Bind(this, &UISubscription::Refresh));
}

void UISubscription::OnDestroy() {
    // Must name the same object and method as the registration in OnCreate; a listener left behind
    // would be called on a destroyed window.
    MessageCenter::Instance().RemoveListener(MessageName::ON_LANGUAGE_CHANGE, MessageCenter::MessageNoParam::Bind(this, &UISubscription::Refresh));
}

void UISubscription::OnPreShow() {
    if (SubscribeManager* vip = Vip()) vip->OnPopTipWindow();
    Refresh();
    const std::string origin = Origin(*this);
    // The opener is matched by window name: 1 for UIAddStep, 2 for UIShop, 0 when no window opened
    // this one. Another opener leaves -1, and then no pop event is logged and the "UnderFlag" node
    // is not touched.
    int popIndex = -1;
    if (origin == UIWindowManager::GetWindowName<UIAddStep>()) popIndex = 1;
    else if (origin == UIWindowManager::GetWindowName<UIShop>()) popIndex = 2;
    else if (origin.empty()) popIndex = 0;
    if (popIndex < 0) return;
    SubscribeManager::LogEventSubscribePop(popIndex);
    // Opened from UIAddStep, the window keeps its "UnderFlag" node as it is; for 0 and 2 the node
    // is hidden.
    if (popIndex == 1) return;
    if (platform::Transform* flag = Find("UnderFlag", transform.get())) flag->gameObject().setActive(false);
}

void UISubscription::Refresh() {
    const std::string price = PurchaseManager::GetStorePurchaseString(SubscribeManager::SubscribePayIndex);
    // Set before the subscriber check below, so this line follows the price and the language for
    // subscribers too.
    if (platform::Text* tips = textPriceTips.get()) tips->setText(platform::format(LocalizationManager::GetLocalizationStr("UISubscribe_tip3"), price));
    const bool subscribed = Subscribed();
    if (platform::SceneObject* flag = m_flagActive.get()) flag->setActive(subscribed);
    // The buy and bought buttons are set from one value read once, so exactly one of them is
    // switched on.
    SetActive(btnBuy.get(), !subscribed);
    SetActive(btnBought.get(), subscribed);
    // What follows only chooses the offer's price label, which a subscriber does not need; that
    // text is left as it was.
    if (subscribed) return;
    const int freeTimes = CloudFlag::Instance().GetIntFlag("Subscribe_ShowFreeTimes", 0);
    // A flag of 0 turns the free wording off. With a flag of 3, a VersionOpenTimes of 3 still
    // gives the price text and 4 is the first to give the free one, since the comparison is
    // strict.
    const bool free = freeTimes > 0 && freeTimes < GlobalVars::VersionOpenTimes();
    if (platform::Text* label = textPrice.get()) {
        // The free text is used as it stands, while the other is a pattern that takes the store
        // price.
        label->setText(free ? LocalizationManager::GetLocalizationStr("UI_store_sub1")
                            : platform::format(LocalizationManager::GetLocalizationStr("UISubscribe_btn1"), price));
    }
}

void UISubscription::OnRestore(bool success) {
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        // Runs for both outcomes, so a failed restore does not leave the overlay over the window.
        if (UIWaiting* waiting = windows->Get<UIWaiting>()) waiting->HideWaiting();
    }
    // The buttons follow what Subscribed() reports now and not the `success` argument, which only
    // picks the event's name.
    Refresh();
    Event(success ? "Subscription:Restore:Success" : "Subscription:Restore:Failed");
}

void UISubscription::Close() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (windows == nullptr) return;
    // Closing depends on the opener: if it was UIAddStep, that window is popped again, so the
    // player returns to it; otherwise the current pop-up is simply closed.
    if (Origin(*this) == UIWindowManager::GetWindowName<UIAddStep>()) windows->Pop<UIAddStep>();
    else windows->ClosePop();
}

void UISubscription::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
