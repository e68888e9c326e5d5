#pragma once

#include <stdexcept>

#include "framework/util/Singleton.h"

namespace tovanest {

// The timed gift packages. Not there yet: the feature, its configuration and the come-back
// package choice; SetUserLeaveDays only keeps the days it was told.
class VolatileGiftManager : public Singleton<VolatileGiftManager> {
public:
    // Throws "重复的单例!" when one exists.
    VolatileGiftManager() = default;
    VolatileGiftManager(const VolatileGiftManager&) = delete;
    VolatileGiftManager& operator=(const VolatileGiftManager&) = delete;
    ~VolatileGiftManager();

    static inline VolatileGiftManager*& Instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}
    // Not there yet: the gift table and its packages; these only count.
    void RefreshGiftPackage();
    void InitData();

    // The days the player stayed away, as told at the login-day change.
    void SetUserLeaveDays(int days) { UserLeaveDays = days; }
    int UserLeaveDays = 0;
};

}  // namespace tovanest
