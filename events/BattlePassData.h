#pragma once

#include <vector>

#include "events/BattlePassExpConfig.h"
#include "platform/json/Record.h"

namespace tovanest {

// The player's battle-pass record of one week, stored whole as JSON under "UserBattlePassData"
// after every change.
class BattlePassData {
public:
    // Claim state of one pass level (stored as its number).
    enum class RewardFlow { GetNone = 0, GetFree = 1, GetPaid = 2, GetAll = 3 };
    static constexpr int kMaxLevel = 30;
    static constexpr const char* kKey = "UserBattlePassData";

    int id = 0;
    bool paid = false;
    int exp = 0;    // experience gathered inside the current level
    int level = 1;  // 1 to 30
    std::vector<RewardFlow> getRewards = std::vector<RewardFlow>(kMaxLevel, RewardFlow::GetNone);  // index = level - 1

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(id), PJ_FIELD(paid), PJ_FIELD(exp), PJ_FIELD(level), PJ_FIELD(getRewards)};

    // The flow of level lv (GetNone outside levels 1 to 30 or a short list).
    RewardFlow FlowOf(int lv) const;
    // Level lv's flow is GetAll, or GetFree for the free reward, or GetPaid for the paid one.
    bool IsCollectedReward(int lv, bool freeReward) const;
    // The reward can be taken: it is free, or exceptPaid asks to leave the ticket aside, or the
    // ticket was bought; it is not taken yet; the record reached level lv.
    bool IsCanCollectReward(int lv, bool freeReward, bool exceptPaid) const;
    // Marks the reward taken (GetAll when the level's other reward was taken) and saves.
    void SetCollectData(int lv, bool freeReward);
    // Experience needed to leave level lv (0: the record's level) by the table: 0 above 29;
    // else the exp of the first row whose level lies above lv; none ("ErrorExp!" logged): 0.
    int GetNextLevelExp(const std::vector<BattlePassExpConfig::LevelToExpItem>& table, int lv) const;
    // The need of lv is there at all: a row lies above it (and lv is below 30).
    static bool HasNextLevelRow(const std::vector<BattlePassExpConfig::LevelToExpItem>& table, int lv);
    // Below 30 and the record's exp reaches the need of its level, a need the table has a row for.
    bool CanLevelUp(const std::vector<BattlePassExpConfig::LevelToExpItem>& table) const;
    // One level up: exp less the need, level + 1, its analytics reported.
    void LevelUp(const std::vector<BattlePassExpConfig::LevelToExpItem>& table);
    // The ticket was bought: reports it, marks the record paid and saves.
    void GetVip();
    // Stores the record under "UserBattlePassData".
    void Save() const;
    // Makes this record BattlePassManager::Instance's CurrentData.
    void Reload() const;

    bool operator==(const BattlePassData&) const = default;
};

}  // namespace tovanest
