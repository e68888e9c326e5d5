#pragma once

#include <stdexcept>
#include <string>

#include "framework/util/Singleton.h"

namespace tovanest {

// The endless-rewards chain. Not there yet: the feature and the countdown check of Update;
// Update only counts its calls.
class EndlessRewardsManager : public Singleton<EndlessRewardsManager> {
public:
    // Throws "重复的单例!" when one exists.
    EndlessRewardsManager() = default;
    EndlessRewardsManager(const EndlessRewardsManager&) = delete;
    EndlessRewardsManager& operator=(const EndlessRewardsManager&) = delete;
    ~EndlessRewardsManager();

    static inline EndlessRewardsManager*& Instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive();
    bool m_isActive = false;
    // The chain starts over. Not there yet: the chain; the resets are only counted.
    void ResetData();
    // The chain's time left as shown on the home screen. Not there yet: the chain's timing; the
    // text is m_cdStr as it is set.
    std::string GetCdStr() const { return m_cdStr; }
    std::string m_cdStr;

    void Update();
};

}  // namespace tovanest
