#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "framework/util/Singleton.h"
#include "platform/text/DateTime.h"
#include "shop/PurchaseOrder.h"

namespace tovanest {

// The VIP subscription, a recurring store subscription sold under purchase code 13. Made once by
// the purchase layer's load, right after the store adapter. It answers whether the offer is shown
// to this player (active: the stage reached and the "Subscription" switch), whether the player is
// subscribed (as the store adapter reports it), when the last daily gift was paid and whether the
// offer's pop-up was shown. The perks read IsSubscribed, never IsActive: a player below the open
// level keeps them. Dates are the device's local clock (GlobalVars::TimeNow); "today" is its date
// at 00:00.
class SubscribeManager : public Singleton<SubscribeManager> {
public:
    static constexpr int SubscribePayIndex = 13;
    static constexpr const char* KEY_LAST_REWARD_DATE = "KEY_LAST_REWARD_DATE_LONG";
    static constexpr const char* KEY_LAST_ADDSTEP_DATE = "KEY_LAST_ADDSTEP_DATE";
    static constexpr const char* kPopTipKey = "Subscribe_PopTip";
    static constexpr const char* kTestModeKey = "Subscribe_TestMode";
    static constexpr float AddStepDiscount = 0.5f;
    static constexpr float UnlockFurnitureDiscount = 0.8f;
    // The moves a subscription bought in a level adds once its reveal closes.
    static constexpr int kLevelSteps = 5;

    // Throws "重复的单例!" when one exists. Runs Init.
    SubscribeManager();
    SubscribeManager(const SubscribeManager&) = delete;
    SubscribeManager& operator=(const SubscribeManager&) = delete;

    static inline SubscribeManager*& Instance = s_instance;
    // The home screen's VIP button is refreshed when the subscribed state changes; the home fills
    // it in.
    static inline std::function<void()> refreshHud;

    // The subscribed state the purchase layer holds for code 13, the heart capacity, both dates
    // (missing: the minimum date) and the pop-up mark.
    void Init();

    // Active: the stage reached is at least OpenSubscribeLevel and the "Subscription" switch is
    // on. Run at every home-screen preload.
    void DetectActive();
    bool IsActive() const { return m_isActive; }

    bool IsSubscribed() const { return isSubscribed; }
    // Set by the store adapter; recomputes the heart capacity and refreshes the home's VIP button.
    // Not stored.
    void SetIsSubscribed(bool value);

    // Subscribed and the last daily gift's date is not today (earlier, or later after the clock
    // was turned back).
    bool NeedSendDailyReward() const;
    // Whatever the value: today becomes the last daily gift's date.
    void SetNeedSendDailyReward(bool value);
    // Pays every reward of subscriptionConfig.DailyRewards ("Subscribe_Daily"), then marks today.
    void SendDailyReward();

    // While active: true until the pop-up was shown. While inactive: the mark is cleared (the
    // pop-up shows again in the next active period) and the answer is false.
    bool NeedPopTipWindow();
    void OnPopTipWindow();
    bool PopedTipWindow() const { return popedTipWindow; }
    void SetPopedTipWindow(bool value);

    // Subscribed: only the toast "Subscribe_TipInfo_Subscribed". Otherwise the purchase of the
    // subscription offer ("SubscriptionInGame" in a level, else "Subscription"), completed by
    // OnSubscribeSuccess.
    void BuySubscribe();
    // A cancel or an error shows its box; a completed order pays its goods ("Subscribe_VIP") and
    // reveals them, in a level with 5 moves added once the reveal closes. The subscribed state
    // itself comes from the store adapter's report.
    void OnSubscribeSuccess(PurchaseOrder& order);

    // Tags the player as a purchaser in the ad facade: ads removed, banner hidden.
    void RemoveAds();

    platform::DateTime LastRewardDate() const { return lastRewardDate; }
    void SetLastRewardDate(platform::DateTime date);
    platform::DateTime LastAddStepDate() const { return lastAddStepDate; }
    void SetLastAddStepDate(platform::DateTime date);
    // The once-a-day mark of a discount on added moves; no flow of the game reads it.
    bool CanUseAddStepDiscount() const;
    void SetCanUseAddStepDiscount(bool value);

    // The developer panel's test mode (stored "Subscribe_TestMode" above 0). Only the panel's
    // toggle reads and writes it; nothing else in the game changes with it.
    static bool IsTestMode();
    static void SetIsTestMode(bool value);

    // "Subscribe:pop" (0), "Subscribe:popFromAddStep" (1), "Subscribe:popFromShop" (2); any other
    // index sends nothing.
    static void LogEventSubscribePop(int popIndex);
    static void LogEventSubscribeClick();
    // "Subscribe:buy", also written to the debug log under "AnalyticsLog".
    static void LogEventSubscribeBuy();

    bool m_isActive = false;
    // As the store adapter reported it; tests set it directly when the heart capacity does not
    // matter.
    bool isSubscribed = false;

private:
    static platform::DateTime Today();
    static platform::DateTime Stored(const char* key);

    platform::DateTime lastRewardDate;
    platform::DateTime lastAddStepDate;
    bool popedTipWindow = false;
};

}  // namespace tovanest
