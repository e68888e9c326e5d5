#include "social/AchievementPointManager.h"

#include "social/AchievementPointManagerCalls.h"

namespace tovanest {

AchievementPointManager::~AchievementPointManager() { AchievementPointManagerCalls::Forget(this); }

void AchievementPointManager::OnStageFinish() {
    ++AchievementPointManagerCalls::Of(this).StageFinishes;
    if (LocalUser::Current().AvailabeStage % 20 == 0) ++PassStagePoints;
}

void AchievementPointManager::SaveCloudObjectPerDay() { ++AchievementPointManagerCalls::Of(this).SaveCount; }

}  // namespace tovanest
