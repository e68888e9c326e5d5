#pragma once

#include <stdexcept>

namespace tovanest {

// The win-streak event. Not there yet: the event itself (its activity, ranks and rewards); only the
// reset of its stored ranks and the test of its intro pop-up, with m_isActive as it is set.
class SettingSailManager {
public:
    // Throws "重复的单例!" when one exists.
    SettingSailManager() {
        if (instance) throw std::logic_error("重复的单例!");
        instance = this;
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
};

}  // namespace tovanest
