#pragma once

#include <stdexcept>
#include <vector>

#include "play/LevelEvents.h"
#include "player/CommonReward.h"

namespace tovanest {

// The win-streak event. Not there yet: the event itself (its activity, ranks and rewards); only the
// reset of its stored ranks and the test of its intro pop-up, with m_isActive as it is set.
class SettingSailManager {
public:
    // Throws "重复的单例!" when one exists.
    SettingSailManager() {
        if (instance) throw std::logic_error("重复的单例!");
        instance = this;
        LevelEvents::sailAtStake = [] { return instance != nullptr && instance->m_isActive && instance->TmpProgress > 0; };
        LevelEvents::sailStreak = [] { return instance != nullptr ? instance->TmpProgress : 0; };
    }
    ~SettingSailManager() {
        if (instance == this) instance = nullptr;
    }
    SettingSailManager(const SettingSailManager&) = delete;
    SettingSailManager& operator=(const SettingSailManager&) = delete;

    static inline SettingSailManager* instance = nullptr;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}

    // The three stored ranks ("boat_rank1" to "boat_rank3") back to 0.
    void ClearData();
    // While active: true until its intro pop-up has been shown once ("SettingSail_PopTip" holds
    // 1). While inactive: the shown mark is cleared and the answer is false.
    bool NeedPopTipWindow() const;

    bool m_isActive = false;
    // The streak step of the running attempt (0 to 3) and whether the win screen still has to play
    // the step just won. Not there yet: the streak's rules; both stay as they are set.
    int TmpProgress = 0;
    bool needPlayWinEffect = false;

    // The streak's progress (0 to 3) and the rewards it brings into the next level. Not there yet:
    // the streak's wins and reward tables; both stay as they are set, and the level start and the
    // item reports are only counted.
    int progress = 0;
    // The progress the last loss took away (0 to 3), shown draining on the retry screen.
    int lostProgress = 0;
    std::vector<CommonReward> rewards;
    const std::vector<CommonReward>& GetReward() const { return rewards; }
    void OnGameStart() { ++gameStarts; }
    // The level ended, won or lost. Not there yet: the streak's progress rules; the results are
    // only kept in gameEnds.
    void OnGameEnd(bool win) { gameEnds.push_back(win); }
    std::vector<bool> gameEnds;
    void StatisticsItem(GameItem item) { reportedItems.push_back(item); }
    int gameStarts = 0;
    std::vector<GameItem> reportedItems;
};

}  // namespace tovanest
