#pragma once

namespace tovanest {

// The reminder dots of the home screen, made once by the start screen. Unlike the other managers
// it keeps its first instance and ignores a second construction.
class RemindDotManager {
public:
    RemindDotManager() {
        if (!Instance) Instance = this;
    }
    ~RemindDotManager() {
        if (Instance == this) Instance = nullptr;
    }
    RemindDotManager(const RemindDotManager&) = delete;
    RemindDotManager& operator=(const RemindDotManager&) = delete;

    static inline RemindDotManager* Instance = nullptr;

    // The battle-pass rewards that can be claimed now: per pass level 1 to 30, one for the free
    // and one for the paid reward (0 without a pass).
    int BattlePassRewardCount() const;
    // The settings reminder applies: the player is not signed in with a social account.
    bool SettingDotActive() const;
};

}  // namespace tovanest
