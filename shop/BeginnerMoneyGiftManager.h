#pragma once

#include <stdexcept>

#include "framework/util/Singleton.h"

namespace tovanest {

// The beginner money gift. Not there yet: the feature and the countdown check of Update;
// Update only counts its calls.
class BeginnerMoneyGiftManager : public Singleton<BeginnerMoneyGiftManager> {
public:
    // Throws "重复的单例!" when one exists.
    BeginnerMoneyGiftManager() = default;
    BeginnerMoneyGiftManager(const BeginnerMoneyGiftManager&) = delete;
    BeginnerMoneyGiftManager& operator=(const BeginnerMoneyGiftManager&) = delete;
    ~BeginnerMoneyGiftManager();

    static inline BeginnerMoneyGiftManager*& Instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}
    bool m_isActive = false;
    // The offer's time left as shown on the home screen, and the number of the offer running (1
    // or 2). Not there yet: the offer's timing and its offers; both stay as they are set.
    std::string GetCdStr() const { return m_cdStr; }
    int GetCurGiftIndex() const { return m_curGiftIndex; }
    std::string m_cdStr;
    int m_curGiftIndex = 1;

    void Update();

    // The offer wants its window: opened for the first time, its pop time come, or just timed
    // out. Not there yet: the offer's timing; the answer is m_needPop as it is set.
    bool NeedPop() const { return m_needPop; }
    bool m_needPop = false;
};

}  // namespace tovanest
