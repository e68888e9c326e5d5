#pragma once

#include <stdexcept>

#include "framework/util/Singleton.h"

namespace tovanest {

// The beginner ads gift, made once by the start screen. Not there yet: the gift and the rule of
// DetectActive (its switch, its stage band and the ads watched); m_isActive stays as it is set.
class BeginnerAdsGiftManager : public Singleton<BeginnerAdsGiftManager> {
public:
    // Throws "重复的单例!" when one exists.
    BeginnerAdsGiftManager() = default;
    BeginnerAdsGiftManager(const BeginnerAdsGiftManager&) = delete;
    BeginnerAdsGiftManager& operator=(const BeginnerAdsGiftManager&) = delete;

    static inline BeginnerAdsGiftManager*& instance = s_instance;

    bool m_isActive = false;
    // The stages left until the gift closes, the ads already watched for it (0 to 3), and the
    // urgent state (the player's stage above 11). Not there yet: the gift's stage band; the values
    // stay as they are set.
    int GetDeltaStage() const { return m_deltaStage; }
    int CurProgress = 0;
    bool IsRedAlert() const { return m_redAlert; }
    int m_deltaStage = 0;
    bool m_redAlert = false;

    void DetectActive() {}
};

}  // namespace tovanest
