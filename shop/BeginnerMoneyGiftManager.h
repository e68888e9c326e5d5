#pragma once

#include <functional>
#include <string>

#include "framework/util/Singleton.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "shop/BeginnerGiftRewardsSettingData.h"
#include "shop/PurchaseOrder.h"

namespace tovanest {

inline constexpr char kBeginnerMoneyGiftDuplicate[] = "重复的单例：BeginnerMoneyGiftManager";

// The beginner money gift: a chain of paid starter offers from the settings'
// beginnerGiftRewardsSettingData, each on sale for 24 hours. Offer 0 opens at the first check from
// openLevel on; bought, offer 1 follows; run out, offer 2 follows (and buying offer 2 also leads
// to offer 1). Buying offer 1, or letting offer 1 or 2 run out, ends the chain for good. Its state
// lives in the "BeginnerMoneyGift_..." keys; dates are the device's local clock in ticks.
class BeginnerMoneyGiftManager : public Singleton<BeginnerMoneyGiftManager, kBeginnerMoneyGiftDuplicate> {
public:
    using RewardItem = BeginnerGiftRewardsSettingData::RewardItem;
    using OnComplete = std::function<void(PurchaseOrder::OrderState)>;

    static constexpr const char* kOveragingKey = "BeginnerMoneyGift_Overaging";
    static constexpr const char* kGiftIndexKey = "BeginnerMoneyGift_GiftIndex";
    static constexpr const char* kUnlockDateKey = "BeginnerMoneyGift_GiftUnlockDate";
    static constexpr const char* kFirstOpenKey = "BeginnerMoneyGift_FirstOpen";
    static constexpr const char* kPopTimeKey = "BeginnerMoneyGift_PopTime";
    static constexpr int kOfferHours = 24;
    static constexpr int kPopEveryHours = 3;

    // Throws "重复的单例：BeginnerMoneyGiftManager" when one exists.
    BeginnerMoneyGiftManager();
    BeginnerMoneyGiftManager(const BeginnerMoneyGiftManager&) = delete;
    BeginnerMoneyGiftManager& operator=(const BeginnerMoneyGiftManager&) = delete;
    ~BeginnerMoneyGiftManager();

    static inline BeginnerMoneyGiftManager*& Instance = s_instance;

    // Run at every preload of the map: an offer is on sale while the BeginnerMoneyGift switch is
    // on, the stage reached is at least openLevel, the chain is not over and the settings hold
    // its three offers. The first activation starts offer 0.
    void DetectActive();
    // Every frame: the time left; an offer that ran out moves the chain on.
    void Update();
    // Buys the current offer (ignored while a purchase of it runs); `onComplete`, when given,
    // hears the order's state after the manager has acted on it.
    void ClaimRewards(OnComplete onComplete);
    // A bought offer: offer 1 ends the chain, any other leads to offer 1 with a fresh 24 hours.
    void RefreshRewardData();
    // A paid beginner-gift order delivered at a later start: the chain moves on as after a
    // purchase (the purchase layer then pays the goods).
    void Supplement(const PurchaseOrder& order);
    // The after-level pop-up is due: the first check after the activation, the offer just timed
    // out, or 3 hours since the window last showed.
    bool NeedPop();
    // Clears the active flag; nothing in the game calls it.
    void ActivityEnd() { m_isActive = false; }

    bool IsActive() const { return m_isActive; }
    const RewardItem& GetCurReward() const { return rewardItem; }
    // The stored offer index + 1 (0 before the first offer).
    int GetCurGiftIndex() const;
    // The time left as the home button and the window show it.
    std::string GetCdStr() const;
    bool IsBuying() const { return m_isBuying; }
    platform::TimeSpan TimeLeft() const { return m_timeSpan; }

    // The window showed now.
    void SetLastGiftPopTime();

    bool IsOveraging() const;
    int CurGiftIndex() const;
    int64_t CurGiftUnlockDate() const;
    bool IsFirstOpen() const;
    int64_t LastGiftPopTime() const;
    // Developer aids: the chain back to before its first offer (then checked again), or the
    // running offer's 24 hours over now (the next frame moves the chain on).
    void DevelopReset();
    void DevelopRunOut();

    // Whether 3 hours have passed since the window last showed (or it never showed); kept in
    // m_isTimePop.
    bool IsTimePop();

    bool IsGiftTimeOut = false;
    bool m_isActive = false;

private:
    void SetCurGiftIndex(int index);
    void SetCurGiftUnlockDate(int64_t ticks);

    bool m_isBuying = false;
    bool m_isTimePop = false;
    platform::TimeSpan m_timeSpan;
    platform::DateTime m_endDate;
    RewardItem rewardItem;
};

}  // namespace tovanest
