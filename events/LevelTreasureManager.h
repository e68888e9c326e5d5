#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/CommonRewards.h"

namespace tovanest {

// The level treasure: a mid-week event of three steps. A run starts on a Monday to Wednesday for a
// player far enough from the last released stage and lasts to the midnight that closes
// Wednesday (the local countdown "LevelTreasureTime"); while it runs the passed levels are counted
// ("LevelPassCount") and each step's rewards can be claimed once the count reaches the step's
// levels ("CollectedRewardLevel" is the highest step claimed). Steps reached but not claimed are
// paid at the first DetectActive after the run has ended.
//
// The first object made becomes `instance`; a later one is ignored (it never replaces it). The
// start-up makes none and no level result counts into it: only the developer panel starts it.
class LevelTreasureManager {
public:
    static constexpr const char* kTag = "LevelTreasureManager";
    static constexpr const char* kPassCountKey = "LevelPassCount";
    static constexpr const char* kCollectedKey = "CollectedRewardLevel";
    static constexpr const char* kTimeKey = "LevelTreasureTime";
    static constexpr const char* kSource = "LevelTreasure";
    static constexpr int kSteps = 3;
    static constexpr int kMinStagesAhead = 30;

    struct LevelTreasureTask {
        int stageCount = 0;  // levels to pass
        CommonRewards rewards;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(stageCount), PJ_FIELD(rewards)};
    };
    // The steps, held by the settings object: step s uses task s - 1.
    struct LevelTreasureConfig {
        std::vector<LevelTreasureTask> tasks;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(tasks)};
    };

    LevelTreasureManager();
    ~LevelTreasureManager();
    LevelTreasureManager(const LevelTreasureManager&) = delete;
    LevelTreasureManager& operator=(const LevelTreasureManager&) = delete;

    static inline LevelTreasureManager* instance = nullptr;

    bool IsActive() const { return m_isActive; }
    // Pays what an ended run left, then starts a run when today is one of the event's days, the
    // stage reached is at least OpenLevelTreasureLevel, at least 30 released stages lie ahead and
    // step 3 is not claimed.
    void DetectActive();
    // After a run has ended (no countdown): every step reached and not claimed is paid, in order.
    void CheckLastActive();
    // A new run, unless one runs: counts cleared, the countdown to the midnight closing lastDay.
    void StartActive();
    bool CanGetReward(int step) const;
    // Pays the step's rewards ("LevelTreasure") and marks it claimed, as one booking. A step the
    // settings lack is logged and pays nothing.
    void GetTreasure(int step);
    bool CollectedAll() const { return GotRewardLevel() == kSteps; }

    int PassedCount() const;
    void SetPassedCount(int count);
    void AddPassCount(int count) { SetPassedCount(PassedCount() + count); }
    int GotRewardLevel() const;
    void SetGotRewardLevel(int step);
    // The steps reached: the index of the first task that needs more levels than were passed, or
    // the task count when none does.
    int CurrentLevel() const;

    bool m_isActive = false;
    bool needPopUI = false;  // a step was paid by CheckLastActive
    int firstDay = 1;        // Monday
    int lastDay = 3;         // Wednesday

private:
    static const LevelTreasureConfig* Config();
    static const LevelTreasureTask* Task(int step);
};

}  // namespace tovanest
