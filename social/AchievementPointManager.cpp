/*
 * Keeps stage and rewarded-ad points on the object itself, while the call tallies that tests read
 * sit outside it, looked up by its address.
 */
#include "social/AchievementPointManager.h"

#include "framework/data/DB.h"
#include "social/AchievementPointManagerCalls.h"

namespace tovanest {

AchievementPointManager::~AchievementPointManager() { AchievementPointManagerCalls::Forget(this); }

void AchievementPointManager::OnStageFinish() {
    ++AchievementPointManagerCalls::Of(this).StageFinishes;
    if (LocalUser::Current().AvailabeStage % 20 == 0) ++PassStagePoints;
}

void AchievementPointManager::OnWatchAdsV() {
    // The fallback 1 earns nothing while the key is absent; a fallback of 0 would, as 0 % 30 is 0.
    if (DB::GetInt(QLPlugin::AdsAdapter::kRewardedCountKey, 1) % 30 == 0) ++WatchAdsVPoints;
}

void AchievementPointManager::SaveCloudObjectPerDay() { ++AchievementPointManagerCalls::Of(this).SaveCount; }

}  // namespace tovanest
