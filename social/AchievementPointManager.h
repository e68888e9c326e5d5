#pragma once

#include <stdexcept>

namespace tovanest {

// The player's achievement points, made once by the start screen. Not there yet: the points and
// their daily cloud save, which only counts; DetectActive leaves isActive as it is set.
class AchievementPointManager {
public:
    // Throws "重复的单例!" when one exists.
    AchievementPointManager() {
        if (instance) throw std::logic_error("重复的单例!");
        instance = this;
    }
    ~AchievementPointManager() {
        if (instance == this) instance = nullptr;
    }
    AchievementPointManager(const AchievementPointManager&) = delete;
    AchievementPointManager& operator=(const AchievementPointManager&) = delete;

    static inline AchievementPointManager* instance = nullptr;

    bool isActive = false;

    void DetectActive() {}
    void SaveCloudObjectPerDay() { ++SaveCount; }
    int SaveCount = 0;
};

}  // namespace tovanest
