#pragma once

#include <cmath>
#include <stdexcept>

#include "ads_analytics/AdsAdapter.h"
#include "framework/util/Singleton.h"
#include "play/LevelListeners.h"
#include "player/LocalUser.h"
#include "shop/PurchaseListeners.h"

namespace tovanest {

// The player's achievement points, made once by the start screen. Not there yet: the points and
// their daily cloud save, which only counts; DetectActive leaves isActive as it is set.
class AchievementPointManager : public Singleton<AchievementPointManager> {
public:
    // Throws "重复的单例!" when one exists. Hears of each won stage that moves the campaign on,
    // and of each purchase and subscription.
    AchievementPointManager() {
        LevelListeners::achievementStageFinish = [] {
            if (instance != nullptr) instance->OnStageFinish();
        };
        QLPlugin::AdsAdapter::onWatchAdsV = [] {
            if (instance != nullptr) instance->OnWatchAdsV();
        };
        PurchaseListeners::achievementPurchased = [](float price) {
            if (instance != nullptr) instance->OnPurchased(price);
        };
        PurchaseListeners::achievementSubscribe = [] {
            if (instance != nullptr) instance->OnSubscribe();
        };
    }
    AchievementPointManager(const AchievementPointManager&) = delete;
    AchievementPointManager& operator=(const AchievementPointManager&) = delete;
    ~AchievementPointManager();

    static inline AchievementPointManager*& instance = s_instance;

    bool isActive = false;

    void DetectActive() {}
    // A stage was won: one point of the kind PassStage when the player's open stage is a multiple
    // of 20. Not there yet: the points' record and upload; the calls and the points are only
    // counted.
    void OnStageFinish();
    int PassStagePoints = 0;
    // A purchase of `price` US dollars: ceil(price) points of the kind Purchase; a subscription:
    // 5 points of the kind Subscribe. Not there yet: the points' record; they are only counted.
    void OnPurchased(float price) { PurchasePoints += static_cast<int>(std::ceil(price)); }
    void OnSubscribe() { SubscribePoints += 5; }
    int PurchasePoints = 0;
    int SubscribePoints = 0;
    // A rewarded ad earned its reward: one point of the kind WatchAdsV at every 30th ("ADS_V_COUNT",
    // which the ad gate has just raised). Not there yet: the points' record; they are only counted.
    void OnWatchAdsV();
    int WatchAdsVPoints = 0;
    void SaveCloudObjectPerDay();
    // The battle pass's ticket was bought: 5 points of the kind BattlePass. Not there yet: the
    // points' record; they are only counted.
    void OnBuyBattlePass() { BattlePassPoints += 5; }
    int BattlePassPoints = 0;
};

}  // namespace tovanest
