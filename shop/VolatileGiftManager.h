#pragma once

#include <stdexcept>

namespace tovanest {

// The timed gift packages. Not there yet: the feature, its configuration and the come-back
// package choice; SetUserLeaveDays only keeps the days it was told.
class VolatileGiftManager {
public:
    // Throws "重复的单例!" when one exists.
    VolatileGiftManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~VolatileGiftManager() {
        if (Instance == this) Instance = nullptr;
    }
    VolatileGiftManager(const VolatileGiftManager&) = delete;
    VolatileGiftManager& operator=(const VolatileGiftManager&) = delete;

    static inline VolatileGiftManager* Instance = nullptr;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}
    // Not there yet: the gift table and its packages; these only count.
    void RefreshGiftPackage() { ++RefreshGiftPackageCount; }
    void InitData() { ++InitDataCount; }
    int RefreshGiftPackageCount = 0;
    int InitDataCount = 0;

    // The days the player stayed away, as told at the login-day change.
    void SetUserLeaveDays(int days) { UserLeaveDays = days; }
    int UserLeaveDays = 0;
};

}  // namespace tovanest
