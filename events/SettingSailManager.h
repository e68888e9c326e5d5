#pragma once

#include <vector>

#include "events/SettingSailSetting.h"
#include "framework/util/Singleton.h"
#include "play/WinStreakState.h"
#include "player/CommonReward.h"
#include "player/GameItem.h"

namespace tovanest {

// The win-streak event: consecutive won levels raise a streak from 0 to 3, and every level starts
// with the items of the current step's entry of the step table on its board; a lost level (a
// give-up too) takes the streak back to 0. It runs while its feature switch is on and the player
// has reached its open stage; there is no calendar. Its running state is the WinStreakState the
// level's windows read. While a level is played the stored streak is 0 and the streak lives in
// TmpProgress: a process ended in a level loses it.
class SettingSailManager : public Singleton<SettingSailManager>, public WinStreakState {
public:
    static constexpr const char* kProgressKey = "SettingSailProgress";
    static constexpr const char* kPopTipKey = "SettingSail_PopTip";
    static constexpr int kMaxProgress = 3;

    // Throws "重复的单例!" when one exists; else becomes `instance`, hooks itself into the level's
    // start and end, and runs Init.
    SettingSailManager();
    SettingSailManager(const SettingSailManager&) = delete;
    SettingSailManager& operator=(const SettingSailManager&) = delete;
    ~SettingSailManager();

    static inline SettingSailManager*& instance = s_instance;

    // The streak and the intro's shown mark read back from storage.
    void Init();
    // Active: the switch "SettingSail" is on and the open stage (OpenSettingSailLevel) reached.
    void DetectActive();
    bool IsActive() const { return m_isActive; }

    // The stored streak.
    int Progress() const;
    void SetProgress(int progress);
    int GetProgress() const { return TmpProgress; }

    // The items of the stored step's entry (the last such entry when several match; none when
    // none does). The step table is taken from the settings the first time it is needed.
    std::vector<CommonReward> GetReward();
    // The level has started with the streak's items: the stored streak reads 0 until it ends.
    void OnGameStart();
    // A won level writes the streak back and adds one; a lost level takes it to 0 and keeps what
    // it took in loseProgress (a loss at 0 leaves loseProgress as it was).
    void OnGameEnd(bool win);
    // One step up to 3, with the win screen's effect and the step's analytics event once a day.
    void AddProgress();
    void ClearProgress();
    // The day's step events ("boat_rank1" to "boat_rank3") back to 0.
    void ClearData();
    // The analytics of one item the streak placed.
    static void StatisticsItem(GameItem item);

    bool PopedTipWindow() const { return popedTipWindow; }
    void SetPopedTipWindow(bool shown);
    // While active: true until the intro has been shown. While inactive: the shown mark is
    // cleared (so that the intro shows again when the event comes back) and the answer is false.
    bool NeedPopTipWindow();
    // The intro window shows.
    void OnPopTipWindow();

    std::vector<SettingSailSetting::SettingSailConfig> m_rewards;

private:
    bool popedTipWindow = false;
};

}  // namespace tovanest
