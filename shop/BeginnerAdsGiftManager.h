#pragma once

#include <stdexcept>

namespace tovanest {

// The beginner ads gift, made once by the start screen. Not there yet: the gift and the rule of
// DetectActive (its switch, its stage band and the ads watched); m_isActive stays as it is set.
class BeginnerAdsGiftManager {
public:
    // Throws "重复的单例!" when one exists.
    BeginnerAdsGiftManager() {
        if (instance) throw std::logic_error("重复的单例!");
        instance = this;
    }
    ~BeginnerAdsGiftManager() {
        if (instance == this) instance = nullptr;
    }
    BeginnerAdsGiftManager(const BeginnerAdsGiftManager&) = delete;
    BeginnerAdsGiftManager& operator=(const BeginnerAdsGiftManager&) = delete;

    static inline BeginnerAdsGiftManager* instance = nullptr;

    bool m_isActive = false;

    void DetectActive() {}
};

}  // namespace tovanest
