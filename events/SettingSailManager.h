#pragma once

#include <stdexcept>
#include <vector>

#include "framework/util/Singleton.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "play/WinStreakState.h"
#include "player/CommonReward.h"

namespace tovanest {

// The win-streak event. Not there yet: the event itself (its activity, ranks and rewards); only the
// reset of its stored ranks and the test of its intro pop-up, with m_isActive as it is set. Its
// running state (active, the attempt's step, the progress and what a loss took) is the
// WinStreakState the level's windows read.
class SettingSailManager : public Singleton<SettingSailManager>, public WinStreakState {
public:
    // Throws "重复的单例!" when one exists.
    SettingSailManager() {
        LevelEvents::sail = []() -> WinStreakState* { return instance; };
        LevelListeners::sailGameStart = [] {
            if (instance == nullptr || !instance->m_isActive) return std::vector<CommonReward>{};
            std::vector<CommonReward> brought = instance->GetReward();
            for (const CommonReward& reward : brought) instance->StatisticsItem(reward.gameItem);
            instance->OnGameStart();
            return brought;
        };
        LevelListeners::sailGameEnd = [](bool win) {
            if (instance != nullptr && instance->m_isActive) instance->OnGameEnd(win);
        };
    }
    SettingSailManager(const SettingSailManager&) = delete;
    SettingSailManager& operator=(const SettingSailManager&) = delete;
    ~SettingSailManager();

    static inline SettingSailManager*& instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}

    // The three stored ranks ("boat_rank1" to "boat_rank3") back to 0.
    void ClearData();
    // While active: true until its intro pop-up has been shown once ("SettingSail_PopTip" holds
    // 1). While inactive: the shown mark is cleared and the answer is false.
    bool NeedPopTipWindow() const;

    // The rewards the streak brings into the next level. Not there yet: the streak's reward tables;
    // they stay as they are set, and the level start and the item reports are only counted.
    std::vector<CommonReward> rewards;
    const std::vector<CommonReward>& GetReward() const { return rewards; }
    void OnGameStart();
    // The level ended, won or lost. Not there yet: the streak's progress rules; the results are
    // only kept in gameEnds.
    void OnGameEnd(bool win) { gameEnds.push_back(win); }
    std::vector<bool> gameEnds;
    void StatisticsItem(GameItem item) { reportedItems.push_back(item); }
    std::vector<GameItem> reportedItems;
};

}  // namespace tovanest
