/*
 * Holds the subscribed state that the store adapter reports and derives the perks from it: extra
 * heart capacity, a daily gift and a once-a-day discount mark. The constructor installs hooks
 * through which the heart and level code ask for that state, then Init loads what was stored.
 * Buying goes through PurchaseManager and returns to OnSubscribeSuccess, which pays and reveals
 * the goods but leaves the subscribed flag alone. The daily perks compare a stored date with
 * today's, so using one means writing today's date.
 */
#include "shop/SubscribeManager.h"

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/services/GameDebug.h"
#include "play/GameLogic.h"
#include "play/LevelEvents.h"
#include "player/CommonRewards.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "player/ScreenStates.h"
#include "shop/PurchaseManager.h"
#include "shop/SubscriptionConfig.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

bool InLevel() { return App::Instance != nullptr && ScreenStates::IsLevel(App::Instance->CurentState()); }


void ShowSubscribedToast() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (UIGameTips* tips = windows ? windows->Get<UIGameTips>() : nullptr) tips->ShowLocalizationTips("Subscribe_TipInfo_Subscribed", 2.0f);
}

void Event(const std::string& name) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(name, {});
}

// The heart capacity the subscription adds while it runs.
int SubscribedHeartAdd() {
    // Asked anew each time, so the extra capacity goes as soon as the subscription ends. Without a
    // loaded configuration the default value of SubscriptionConfig applies.
    const SubscribeManager* subscribe = SubscribeManager::Instance;
    if (subscribe == nullptr || !subscribe->IsSubscribed()) return 0;
    const SubscriptionConfig* config = SettingParts::Get<SubscriptionConfig>();
    return config ? config->MaxHeartAdd : SubscriptionConfig{}.MaxHeartAdd;
}

}  // namespace

// The hooks are installed before Init, which already refreshes the heart capacity. They look
// Instance up on each call and answer "not subscribed" when there is none.
SubscribeManager::SubscribeManager() {
    LevelEvents::subscribed = [] { return Instance != nullptr && Instance->isSubscribed; };
    HeartManager::subscribedHeartAdd = SubscribedHeartAdd;
    Init();
}

void SubscribeManager::Init() {
    isSubscribed = PurchaseManager::IsSubscribe(SubscribePayIndex);
    // Comes after isSubscribed is loaded, because SubscribedHeartAdd reads that flag.
    HeartManager::RefreshMaxHeart();
    lastRewardDate = Stored(KEY_LAST_REWARD_DATE);
    lastAddStepDate = Stored(KEY_LAST_ADDSTEP_DATE);
    popedTipWindow = DB::GetInt(kPopTipKey, 0) == 1;
}

platform::DateTime SubscribeManager::Today() { return GlobalVars::TimeNow().date(); }

// Ticks outside the range of DateTime, such as -1, are logged and read as the minimum date. That
// date is never today, so a damaged entry makes a subscriber's daily perk due instead of blocking
// it.
platform::DateTime SubscribeManager::Stored(const char* key) {
    const int64_t ticks = DB::GetLong(key, 0);
    if (ticks < platform::DateTime::MinValue.ticks() || ticks > platform::DateTime::MaxValue.ticks()) {
        GameDebug::LogError("SubscribeManager", std::string("A stored date out of range under ") + key + "; read as never");
        return platform::DateTime::MinValue;
    }
    return platform::DateTime(ticks, platform::DateTimeKind::Local);
}

// The answer is kept in m_isActive and does not follow a later change of stage or switch until
// this runs again. Without settings the required level is 0; without the switches the offer is
// inactive. With a required level of 20, stage 19 is inactive and stage 20 active.
void SubscribeManager::DetectActive() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    const int openLevel = settings ? settings->OpenSubscribeLevel : 0;
    m_isActive = switches != nullptr && switches->Subscription.IsActive() && LocalUser::Current().AvailabeStage >= openLevel;
}

// The flag is set before the heart capacity is recomputed from it. The store adapter may report
// the same state repeatedly, so the home screen is refreshed only on a real change.
void SubscribeManager::SetIsSubscribed(bool value) {
    const bool changed = isSubscribed != value;
    isSubscribed = value;
    HeartManager::RefreshMaxHeart();
    if (changed && refreshHud) refreshHud();
}

// Compares calendar days, not 24 hours: a gift taken at 23:59 is followed by the next one at
// 00:00.
bool SubscribeManager::NeedSendDailyReward() const { return isSubscribed && lastRewardDate.date() != Today(); }

void SubscribeManager::SetNeedSendDailyReward(bool) { SetLastRewardDate(Today()); }

// Does not check whether a gift is due, so callers ask NeedSendDailyReward first; a second call on
// the same day would pay again.
void SubscribeManager::SendDailyReward() {
    if (const SubscriptionConfig* config = SettingParts::Get<SubscriptionConfig>()) config->DailyRewards.Accept("Subscribe_Daily");
    SetNeedSendDailyReward(false);
}

bool SubscribeManager::NeedPopTipWindow() {
    if (!m_isActive) {
        // Written only when the mark is set, so repeated questions while the offer is inactive do
        // not touch the store.
        if (popedTipWindow) SetPopedTipWindow(false);
        return false;
    }
    return !popedTipWindow;
}

void SubscribeManager::OnPopTipWindow() {
    if (!popedTipWindow) SetPopedTipWindow(true);
}

void SubscribeManager::SetPopedTipWindow(bool value) {
    popedTipWindow = value;
    DB::SetInt(kPopTipKey, value ? 1 : 0);
}

void SubscribeManager::BuySubscribe() {
    if (isSubscribed) {
        ShowSubscribedToast();
        return;
    }
    // Set before the purchase starts, while it is still known whether the player was in a level.
    GlobalVars::PurchaseSource = InLevel() ? "SubscriptionInGame" : "Subscription";
    // The callback looks Instance up when the purchase ends instead of capturing this, since the
    // manager may be gone by then.
    PurchaseManager::Subscription()
        .OnComplete([](PurchaseOrder& order) {
            if (SubscribeManager* subscribe = Instance) subscribe->OnSubscribeSuccess(order);
        })
        .Start();
}

// Runs for each way an order can end. Only a completed order gets past the switch; any state
// besides Complete, Cancel and Error is ignored without a message.
void SubscribeManager::OnSubscribeSuccess(PurchaseOrder& order) {
    switch (order.state) {
        case PurchaseOrder::OrderState::Cancel: UIMessageBox::ShowNotice("Purchase_TipTitle_Canceled", "Purchase_Tip_Canceled"); return;
        case PurchaseOrder::OrderState::Error: UIMessageBox::ShowNotice("Purchase_TipTitle_Error", "Purchase_Tip_Error"); return;
        case PurchaseOrder::OrderState::Complete: break;
        default: return;
    }
    // The goods are paid before anything is shown, so they do not depend on the reveal or on a
    // reward manager being there.
    for (const CommonReward& reward : order.gives) reward.Accept("Subscribe_VIP");
    GameRewardManager* rewards = GameRewardManager::Instance;
    if (InLevel()) {
        if (rewards != nullptr) {
            // The moves wait for the end of the reveal. GameLogic is looked up at that moment,
            // because the level may have ended in the meantime; then no moves are added.
            rewards->OnAllComplete([] {
                GameLogic* logic = GameLogic::Instance;
                if (logic == nullptr) return;
                AddStepConfig moves;
                moves.step = kLevelSteps;
                logic->AddStepExtras(moves, false, false, true);
            });
        }
        // Clears the windows open in the level before the reveal is shown below; done afterwards,
        // it could take the reveal away too.
        if (State* state = App::Instance ? App::Instance->CurentState() : nullptr) state->UI.ClearWindowStack();
    }
    if (rewards != nullptr) rewards->SetTitle(GameRewardManager::ETitle::Reward).BoxId(2).Show(GameRewardManager::WindowMode::Pop);
    LogEventSubscribeBuy();
}

void SubscribeManager::RemoveAds() {
    if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->TagPurchase();
}

// Member and stored value change together, so the next Init reads back the same date.
void SubscribeManager::SetLastRewardDate(platform::DateTime date) {
    lastRewardDate = date;
    DB::SetLong(KEY_LAST_REWARD_DATE, date.ticks());
}

void SubscribeManager::SetLastAddStepDate(platform::DateTime date) {
    lastAddStepDate = date;
    DB::SetLong(KEY_LAST_ADDSTEP_DATE, date.ticks());
}

// Follows the same day rule as the daily gift but with its own date, so using one perk does not
// use up the other.
bool SubscribeManager::CanUseAddStepDiscount() const { return isSubscribed && lastAddStepDate.date() != Today(); }

// The argument is ignored: passing true also marks the discount as used today and does not make it
// available again.
void SubscribeManager::SetCanUseAddStepDiscount(bool) { SetLastAddStepDate(Today()); }

bool SubscribeManager::IsTestMode() { return DB::GetInt(kTestModeKey, 0) > 0; }

void SubscribeManager::SetIsTestMode(bool value) { DB::SetInt(kTestModeKey, value ? 1 : 0); }

void SubscribeManager::LogEventSubscribePop(int popIndex) {
    switch (popIndex) {
        case 0: Event("Subscribe:pop"); break;
        case 1: Event("Subscribe:popFromAddStep"); break;
        case 2: Event("Subscribe:popFromShop"); break;
        default: break;
    }
}

void SubscribeManager::LogEventSubscribeClick() { Event("Subscribe:click"); }

void SubscribeManager::LogEventSubscribeBuy() {
    Event("Subscribe:buy");
    GameDebug::Log("AnalyticsLog", "Subscribe:buy");
}

}  // namespace tovanest
