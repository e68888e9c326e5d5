#pragma once

#include <stdexcept>

#include "player/LocalUser.h"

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
    // A stage was won: one point of the kind PassStage when the player's open stage is a multiple
    // of 20. Not there yet: the points' record and upload; the calls and the points are only
    // counted.
    void OnStageFinish() {
        ++StageFinishes;
        if (LocalUser::Current().AvailabeStage % 20 == 0) ++PassStagePoints;
    }
    int StageFinishes = 0;
    int PassStagePoints = 0;
    void SaveCloudObjectPerDay() { ++SaveCount; }
    int SaveCount = 0;
};

}  // namespace tovanest
