#include "shop/EndlessRewardsManager.h"

#include "shop/EndlessRewardsManagerCalls.h"

namespace tovanest {

EndlessRewardsManager::~EndlessRewardsManager() { EndlessRewardsManagerCalls::Forget(this); }

void EndlessRewardsManager::DetectActive() { ++EndlessRewardsManagerCalls::Of(this).DetectActiveCount; }
void EndlessRewardsManager::ResetData() { ++EndlessRewardsManagerCalls::Of(this).ResetDataCount; }
void EndlessRewardsManager::Update() { ++EndlessRewardsManagerCalls::Of(this).UpdateCount; }

}  // namespace tovanest
