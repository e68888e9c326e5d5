#pragma once

#include <stdexcept>

namespace tovanest {

// The beginner money gift. Not there yet: the feature and the countdown check of Update;
// Update only counts its calls.
class BeginnerMoneyGiftManager {
public:
    // Throws "重复的单例!" when one exists.
    BeginnerMoneyGiftManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~BeginnerMoneyGiftManager() {
        if (Instance == this) Instance = nullptr;
    }
    BeginnerMoneyGiftManager(const BeginnerMoneyGiftManager&) = delete;
    BeginnerMoneyGiftManager& operator=(const BeginnerMoneyGiftManager&) = delete;

    static inline BeginnerMoneyGiftManager* Instance = nullptr;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}
    bool m_isActive = false;

    void Update() { ++UpdateCount; }
    int UpdateCount = 0;

    // The offer wants its window: opened for the first time, its pop time come, or just timed
    // out. Not there yet: the offer's timing; the answer is m_needPop as it is set.
    bool NeedPop() const { return m_needPop; }
    bool m_needPop = false;
};

}  // namespace tovanest
