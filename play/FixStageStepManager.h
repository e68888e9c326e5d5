#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The tuned move counts of campaign stages (a static class): a step table per level variant with a
// floor, a dynamic offset that follows the attempts the player needed for the last ten won
// stages, and a bonus after repeated losses of one stage. Its counters live in the store.
class FixStageStepManager {
public:
    FixStageStepManager() = delete;

    static constexpr int StepCountUpperLimit = 4;
    static constexpr int StepCountLowestLimit = -4;
    static constexpr int WindowSize = 10;

    struct StageStep {
        int stage = 0;
        int step = 0;
        float lowerDifficulty = 0.0f;
        float upperDifficulty = 0.0f;
        int lowestStep = 0;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(stage), PJ_FIELD(step), PJ_FIELD(lowerDifficulty),
                                                                  PJ_FIELD(upperDifficulty), PJ_FIELD(lowestStep)};
    };
    struct StageStepData {
        std::vector<StageStep> StageSteps;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(StageSteps)};
    };

    // Empties the attempt window and fills it from the store (the start state does this once).
    static void Init();
    // Loads the step table of every level variant of the settings, once until ResetConfig.
    static void LoadConfig();
    static void ResetConfig();
    // The step table of one level variant from its text; an unreadable table is logged and left
    // out.
    static void LoadTable(int dimension, std::string_view json);

    // The row's base count; 0 when the variant has no table or the stage no row.
    static int GetFixStageStep(int stageNum, int dimension);
    // The tuned count; 0 when the variant has no table (the level's own count then holds). A count
    // set in DynFixStep (above 0) stands in for the tables.
    static int GetDynFixStageStep(int stageNum, int dimension);
    // The difficulty vote of the attempt window: -1, 0 or +1.
    static int GetDynStepCount(int stageNum, float upperDifficulty, float lowerDifficulty);
    // One more attempt of the current stage.
    static void AddStageOpenCount();
    // A win: the attempts of the stage join the window and the offset becomes the last win's.
    static void RefreshStageOpenCount();

    // The stored counters.
    static int CurStageOpenCount();
    static int DynStepCount();
    static int LastDynStepCount();
    static int CurStageFirstStepCount();
    static void CurStageFirstStepCount(int value);
    static const std::vector<int>& Window() { return m_beforeTenOpenCount; }

    static inline int DynFixStep = 0;
    // Stands in for the feature switch DynFixStageStep while set (developer tools and tests).
    static inline std::optional<bool> ForceDynamicSteps;

private:
    static inline std::map<int, StageStepData> m_stageStepDictionary;
    static inline std::vector<int> m_beforeTenOpenCount;
    static inline bool m_hasLoad = false;
};

}  // namespace tovanest
