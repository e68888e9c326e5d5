#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in AchievementPointManager has been asked, for tests: AchievementPointManagerCalls::Of(&object).
struct AchievementPointManagerCounts {
    int StageFinishes = 0;
    int SaveCount = 0;
};
using AchievementPointManagerCalls = StandInCalls<AchievementPointManagerCounts>;

}  // namespace tovanest
