#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/util/Singleton.h"
#include "platform/json/Record.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "shop/EndlessRewardsSettingData.h"
#include "shop/PurchaseOrder.h"

namespace tovanest {

inline constexpr char kEndlessRewardsDuplicate[] = "重复的单例：EndlessRewardsManager";

// The weekly endless-rewards chain. While its window is open the player sees six steps; only the
// first can be taken (free, for a rewarded ad, or bought). Taking it removes it, the others move
// up and a new step is appended: the normal steps of the settings first, then their loop steps in
// a circle. A player who never paid gets the ad-based chain from his second window on, everyone
// else the purchase-based one. The chain, its kind and the dates live in "EndlessRewards_*" keys;
// each window starts a fresh chain and its end deletes it. Times are the device's local clock.
class EndlessRewardsManager : public Singleton<EndlessRewardsManager, kEndlessRewardsDuplicate> {
public:
    using ClaimType = EndlessRewardsSettingData::ClaimType;
    using RewardItem = EndlessRewardsSettingData::RewardItem;
    using RewardData = EndlessRewardsSettingData::RewardData;
    using OnComplete = std::function<void(PurchaseOrder::OrderState)>;

    // One entry of the stored chain: group 1 the normal list, 2 the loop list; the step's index in it.
    struct RewardConfig {
        int group = 1;
        int index = 0;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(group), PJ_FIELD(index)};
        bool operator==(const RewardConfig&) const = default;
    };
    // The stored chain: {"target":[{"group":1,"index":0},...]}.
    struct RewardConfigList {
        std::vector<RewardConfig> target;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(target)};
    };

    static constexpr const char* kRewardsKey = "EndlessRewards_Rewards";
    static constexpr const char* kFirstOpenKey = "EndlessRewards_FirstOpen";
    static constexpr const char* kLastEndDateKey = "EndlessRewards_LastEndDate";
    static constexpr const char* kConfigTypeKey = "EndlessRewards_ConfigType";
    static constexpr const char* kAdsDateKey = "EndlessRewards_AdsDate";
    static constexpr const char* kPopDayKey = "EndlessRewards_PopDay";
    static constexpr const char* kSource = "EndlessRewards";

    // Throws "重复的单例：EndlessRewardsManager" when one exists. Reads the chain when the
    // EndlessReward switch is on.
    EndlessRewardsManager();
    EndlessRewardsManager(const EndlessRewardsManager&) = delete;
    EndlessRewardsManager& operator=(const EndlessRewardsManager&) = delete;

    static inline EndlessRewardsManager*& Instance = s_instance;

    // The home screen's pop-up "UIEndlessReward" (priority High, order 10, opens the window); the
    // home fills it in.
    static inline std::function<void()> registerPop;
    // The developer setting OpenEndless (0 off, 1 the ad chain, 2 the purchase chain), read in
    // develop mode only; the home fills it in.
    static inline int (*openEndless)() = nullptr;

    void Init();
    // Loads the stored chain or builds the first one. Settings whose chain lists cannot fill six
    // steps are refused (logged) and keep the chain closed.
    void LoadData();
    // Opens or closes the window by the clock; a new window starts a new chain, a closed one
    // deletes the stored chain.
    void DetectActive();
    bool IsActive() const { return m_isActive; }
    // Every frame: the time left, and the window's close once it runs out.
    void Update();
    std::string GetCdStr() const;

    const std::vector<RewardItem>& GetRewardItems() const { return m_rewards; }
    const RewardData& GetActiveRewardData();

    // Takes step `index` (the window passes 0). `onComplete` hears the outcome: Complete for a
    // free step and a watched ad, the order's state for a purchase; nothing when no ad shows or a
    // purchase already runs.
    void ClaimRewards(int index, OnComplete onComplete);
    void OnPurchaseComplete(PurchaseOrder& order, const OnComplete& onComplete);
    void AddNewRewardItem();
    // A step bought while the game was closed, delivered now (its goods are paid by the purchase
    // layer): the chain moves on while it is open.
    void Supplement(const PurchaseOrder& order);
    // Time until the next ad-paid step; empty once it may be taken.
    std::string GetAdsCountDown() const;
    // True once per loading of the chain while it is open.
    bool NeedPop();
    // Developer reset: no ad cooldown, every key but the ad date deleted, the chain built anew.
    void ResetData();

    static void BuyEndlessRewards(const std::string& orderTitle);
    static void AdsEndlessRewards(const std::string& point);

    void SetIsFirstOpen(bool value);
    void SetLastEndDate(int64_t value);
    void SetConfigType(int value);
    void SetLastAdsDate(platform::DateTime value);

    bool IsBuying() const { return m_isBuying; }
    int ConfigType() const { return m_configType; }
    bool IsFirstOpen() const { return m_isFirstOpen; }
    platform::DateTime EndDate() const { return m_endDate; }
    const std::vector<RewardConfig>& RewardConfigs() const { return m_rewardConfig; }

    static constexpr int m_rewardListCount = 6;
    bool m_isActive = false;
    // Frames that ran Update, for the frame-order test.
    int UpdateCount = 0;

private:
    const RewardItem* Resolve(const RewardData& data, const RewardConfig& entry) const;
    void Build(const RewardData& data, int group);
    void Store() const;

    platform::DateTime m_endDate;
    std::vector<RewardConfig> m_rewardConfig;
    std::vector<RewardItem> m_rewards;
    platform::TimeSpan m_timeSpan;
    bool m_isBuying = false;
    bool m_isFirstOpen = true;
    int64_t m_lastEndDate = 0;
    int m_configType = 0;
    platform::DateTime m_lastAdsDate = platform::DateTime::MinValue;
    bool m_needPop = false;
    // The settings of the active chain can fill a chain.
    bool m_loaded = false;
};

}  // namespace tovanest
