#pragma once

#include <stdexcept>
#include <string>

namespace tovanest {

// The endless-rewards chain. Not there yet: the feature and the countdown check of Update;
// Update only counts its calls.
class EndlessRewardsManager {
public:
    // Throws "重复的单例!" when one exists.
    EndlessRewardsManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~EndlessRewardsManager() {
        if (Instance == this) Instance = nullptr;
    }
    EndlessRewardsManager(const EndlessRewardsManager&) = delete;
    EndlessRewardsManager& operator=(const EndlessRewardsManager&) = delete;

    static inline EndlessRewardsManager* Instance = nullptr;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() { ++DetectActiveCount; }
    int DetectActiveCount = 0;
    bool m_isActive = false;
    // The chain starts over. Not there yet: the chain; the resets are only counted.
    void ResetData() { ++ResetDataCount; }
    int ResetDataCount = 0;
    // The chain's time left as shown on the home screen. Not there yet: the chain's timing; the
    // text is m_cdStr as it is set.
    std::string GetCdStr() const { return m_cdStr; }
    std::string m_cdStr;

    void Update() { ++UpdateCount; }
    int UpdateCount = 0;
};

}  // namespace tovanest
