#pragma once

#include <stdexcept>

#include "framework/data/DB.h"
#include "framework/util/Singleton.h"
#include "play/LevelEvents.h"

namespace tovanest {

// The VIP subscription, made by the purchase layer's load; the store adapter sets isSubscribed
// from the billing service's reports. Not there yet: the subscription's perks, its offer and its
// daily gift's date (its activity rule, the heart bonus, the moves in a level, the windows);
// m_isActive and m_dailyRewardDue stay as they are set.
class SubscribeManager : public Singleton<SubscribeManager> {
public:
    // Throws "重复的单例!" when one exists.
    SubscribeManager() {
        LevelEvents::subscribed = [] { return Instance != nullptr && Instance->isSubscribed; };
    }
    SubscribeManager(const SubscribeManager&) = delete;
    SubscribeManager& operator=(const SubscribeManager&) = delete;

    static inline SubscribeManager*& Instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}

    // While the offer is active: true until its pop-up has been shown once ("Subscribe_PopTip"
    // holds 1). While inactive: the shown mark is cleared and the answer is false.
    bool NeedPopTipWindow() const {
        if (!m_isActive) {
            DB::SetInt("Subscribe_PopTip", 0);
            return false;
        }
        return DB::GetInt("Subscribe_PopTip", 0) != 1;
    }
    // The subscriber's daily gift is due.
    bool NeedSendDailyReward() const { return m_dailyRewardDue; }
    // Grants the daily gift (the settings' subscriptionConfig.DailyRewards, source
    // "Subscribe_Daily") and counts the grant.
    void SendDailyReward();

    // The subscription removes interstitial ads (the ad facade's purchase tag). Not there yet:
    // the perk's own record; it only tags the ad facade.
    void RemoveAds();
    // The subscription's purchase event. Not there yet: the event's parameters; the purchases
    // are only counted.
    void LogEventSubscribeBuy() { ++SubscribeBuyEvents; }
    int SubscribeBuyEvents = 0;

    bool m_isActive = false;
    bool m_dailyRewardDue = false;
    // The VIP subscription runs: set by the store adapter from the billing service's reports.
    bool isSubscribed = false;
    int SentDailyRewards = 0;
};

}  // namespace tovanest
