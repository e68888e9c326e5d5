#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/BattlePassConfig.h"
#include "events/BattlePassData.h"
#include "events/BattlePassExpConfig.h"
#include "platform/json/Record.h"
#include "platform/text/DateTime.h"
#include "player/CommonRewards.h"
#include "shop/PurchaseSetting.h"

namespace tovanest {

// The weekly battle pass of 30 levels: its calendar (a week from Friday 00:00 local time), the
// player's record, experience from won levels, the free and paid rewards, the ticket and the
// recovery of an ended week's unclaimed rewards. One per process: the first object made becomes
// Instance; a later one leaves it as it is. Main thread only.
class BattlePassManager {
public:
    static constexpr const char* kTag = "BattlePassManager";
    static constexpr int kMaxLevel = BattlePassData::kMaxLevel;

    // The compact cloud form of the record: its JSON text is the cloud value "UserBattlePassData".
    struct D {
        int i = 0;           // id
        int p = 0;           // paid as 1 or 0
        int e = 0;           // exp
        std::vector<int> r;  // getRewards as numbers, level order
        int l = 1;           // level
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(i), PJ_FIELD(p), PJ_FIELD(e), PJ_FIELD(r), PJ_FIELD(l)};

        static D From(const BattlePassData& data);
        // The record this form holds; claim states outside 0..3 read as GetNone, a short list
        // is filled with GetNone up to 30 levels.
        BattlePassData ToData() const;
        bool operator==(const D&) const = default;
    };

    BattlePassManager();
    BattlePassManager(const BattlePassManager&) = delete;
    BattlePassManager& operator=(const BattlePassManager&) = delete;
    ~BattlePassManager();

    static inline BattlePassManager* Instance = nullptr;
    // The same pointer under the name the older callers use.
    static inline BattlePassManager*& instance = Instance;

    // Once per process: the intro mark, the week's config, then the player's record.
    void InitData();
    // Recomputes m_isActive: switch on, stage reached, a full config, a record with an id.
    void DetectActive();
    bool IsActive() const { return m_isActive; }
    // The week id; -1 without a config.
    int GetCurrentID() const { return Config ? Config->id : -1; }
    // Countdown text to endTime; empty without a config.
    std::string GetDeltaTime(bool showDay) const;
    // Experience one win of the current level gives.
    int GetScore() const;
    // A level was won: adds its experience and raises every level it covers.
    void OnGameWin();
    bool FinishPass() const { return CurrentData.level >= kMaxLevel; }
    // A win now brings the level's experience to its need, and that need is not 0.
    bool IfWinCanLevelUp() const;
    // Entry lv-1 of the free or paid list; empty without one.
    CommonRewards GetRewardByLv(int lv, bool free) const;
    // The experience needed to leave `level` (0: the current one) by the table in use.
    int GetNextLevelExp(int level) const;
    // Claims and grants one reward; none when it cannot be taken.
    std::optional<CommonRewards> AcceptReward(int lv, bool free);
    // The ticket's shop item: 9 with a purchase total of 4.99 or more and
    // "BattlePassPurchaseABTest" on, else 18; none when the catalogue lacks it.
    const PurchaseSetting::ShopItem* GetShopItem() const;
    // The shop item id GetShopItem looks up.
    int GetShopItemId() const;
    // Buys the ticket; onComplete (may be none) runs last whatever the result.
    void BuyTicket(std::function<void()> onComplete);
    // The purchase completed: the paid track opens (also the delivery of a ticket paid while
    // the game was closed).
    void OnTicketBought();
    bool IsPaidUser() const { return CurrentData.paid; }
    // Grants an ended week's unclaimed rewards, once, at a home visit with the pass active.
    void TryGetLosedReward();
    // The stored "BattlePassLocalConfig"; none when empty or unreadable.
    std::optional<BattlePassConfig> GetLocalConfig() const;
    // Stores Config in "BattlePassLocalConfig" when there is one.
    void RefreshLocalConfig() const;
    // The week's intro pop-up is due.
    bool NeedPopTipWindow();
    void OnPopTipWindow();
    bool PopedTipWindow() const { return popedTipWindow; }
    void PopedTipWindow(bool value);
    // Developer panel.
    void DevAddLevel(int lv);
    void DevClearExp();

    std::optional<BattlePassConfig> Config;
    BattlePassData CurrentData;
    std::optional<BattlePassData> OldData;
    BattlePassExpConfig ExpConfigs;
    platform::DateTime endTime;
    bool m_isActive = false;
    bool m_inited = false;
    bool LevelUp = false;
    int lastAddExp = 0;
    int tmp_exp = 0;
    int tmp_level = 1;
    bool needGetReward = false;
    bool m_FixOldDataID = false;
    bool popedTipWindow = false;

private:
    void InitConfig();
    void InitUserData();
    void OnFinishPass();
    void ReportWeekEnd(const BattlePassData& old);
    void OnBuyComplete();
};

}  // namespace tovanest
