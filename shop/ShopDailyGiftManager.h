#pragma once

#include <stdexcept>

#include "framework/util/Singleton.h"

namespace tovanest {

// The shop's daily gift, made once by the start screen. Not there yet: the gift and the rule of
// DetectActive (its switch and open stage); isActive stays as it is set.
class ShopDailyGiftManager : public Singleton<ShopDailyGiftManager> {
public:
    // Throws "重复的单例!" when one exists.
    ShopDailyGiftManager() = default;
    ShopDailyGiftManager(const ShopDailyGiftManager&) = delete;
    ShopDailyGiftManager& operator=(const ShopDailyGiftManager&) = delete;

    static inline ShopDailyGiftManager*& Instance = s_instance;

    bool isActive = false;
    // Today's gift (by the device's local date) was claimed. Not there yet: the claim; the flag
    // stays as it is set.
    bool ClaimedToday = false;

    void DetectActive() {}
};

}  // namespace tovanest
