#pragma once

#include <set>
#include <string>

#include <cstddef>
#include <vector>

#include "framework/util/Singleton.h"
#include "player/CommonRewards.h"

#include <stdexcept>

#include "framework/data/DB.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"

namespace tovanest {

// The battle pass, as far as the home screen asks it. Not there yet: the pass itself (its
// seasons, levels and rewards); nothing makes the object yet, and m_isActive stays as it is set.
class BattlePassManager : public Singleton<BattlePassManager> {
public:
    // Throws "重复的单例!" when one exists.
    BattlePassManager() {
        LevelEvents::passLevelsUpOnWin = [] { return instance != nullptr && instance->m_isActive && instance->IfWinCanLevelUp(); };
        LevelEvents::passReward = [] {
            return instance != nullptr ? instance->GetRewardByLv(instance->CurrentData.level, !instance->CurrentData.paid) : CommonRewards{};
        };
        LevelEvents::passNextLevelExp = [] { return instance != nullptr ? instance->GetNextLevelExp(instance->CurrentData.level) : 0; };
        LevelListeners::passGameWin = [] {
            if (instance != nullptr && instance->m_isActive && !instance->FinishPass()) instance->OnGameWin();
        };
    }
    BattlePassManager(const BattlePassManager&) = delete;
    BattlePassManager& operator=(const BattlePassManager&) = delete;
    ~BattlePassManager();

    static inline BattlePassManager*& instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}
    // Not there yet: the pass's data; loading it only counts.
    void InitData();

    // While active: true until its intro pop-up has been shown once ("BattlePass_PopTip" holds 1).
    // While inactive: the shown mark is cleared and the answer is false.
    bool NeedPopTipWindow() const {
        if (!m_isActive) {
            DB::SetInt("BattlePass_PopTip", 0);
            return false;
        }
        return DB::GetInt("BattlePass_PopTip", 0) != 1;
    }
    // Grants the rewards left over from an ended pass. Not there yet: the ended passes; nothing is
    // ever left over, so the home pop-up "PopBattlePassEnd" is never registered.
    void TryGetLosedReward();

    // The running pass's level and whether it was bought.
    struct PassData {
        int level = 0;
        bool paid = false;
        // The levels whose free or paid reward was claimed.
        std::set<int> claimedFree;
        std::set<int> claimedPaid;
        // A level's reward can be claimed: the pass reached the level and it was not claimed yet;
        // a paid one only with the premium pass bought.
        bool IsCanCollectReward(int lv, bool freeReward, bool /*exceptPaid*/) const {
            if (lv > level) return false;
            if (freeReward) return claimedFree.count(lv) == 0;
            return paid && claimedPaid.count(lv) == 0;
        }
    };
    PassData CurrentData;
    // The pass reached its last level.
    static constexpr int kMaxLevel = 30;
    bool FinishPass() const { return CurrentData.level >= kMaxLevel; }
    // A level was won. Not there yet: the level's score as the pass's experience and its stored
    // record; the wins are only counted.
    void OnGameWin();
    // Whether a win now would raise the pass's level. Not there yet: the pass's experience table;
    // the answer is m_winCanLevelUp as it is set.
    bool IfWinCanLevelUp() const { return m_winCanLevelUp; }
    bool m_winCanLevelUp = false;
    // The reward of a pass level on the free or the paid track. Not there yet: the season's reward
    // table; the rewards are those set in m_freeRewards / m_paidRewards by level (none past them).
    CommonRewards GetRewardByLv(int level, bool free) const {
        const std::vector<CommonRewards>& track = free ? m_freeRewards : m_paidRewards;
        return level >= 0 && level < static_cast<int>(track.size()) ? track[static_cast<size_t>(level)] : CommonRewards{};
    }
    std::vector<CommonRewards> m_freeRewards;
    std::vector<CommonRewards> m_paidRewards;
    // The experience the level after `level` needs. Not there yet: the experience table; the
    // answer is m_nextLevelExp as it is set.
    int GetNextLevelExp(int /*level*/) const { return m_nextLevelExp; }
    int m_nextLevelExp = 0;

    bool m_isActive = false;
    // Experience the last win gained that the home screen has not flown yet, and whether that win
    // raised the pass's level; the home screen's after-level sequence clears both.
    int lastAddExp = 0;
    bool LevelUp = false;
    // The pass's time left as shown on the home screen. Not there yet: the season's calendar; the
    // text is m_deltaTime as it is set.
    std::string GetDeltaTime(bool /*shortForm*/) const { return m_deltaTime; }
    std::string m_deltaTime;
};

}  // namespace tovanest
