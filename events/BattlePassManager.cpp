#include "events/BattlePassManager.h"

#include "events/BattlePassManagerCalls.h"

namespace tovanest {

BattlePassManager::~BattlePassManager() { BattlePassManagerCalls::Forget(this); }

void BattlePassManager::InitData() { ++BattlePassManagerCalls::Of(this).InitDataCount; }
void BattlePassManager::TryGetLosedReward() { ++BattlePassManagerCalls::Of(this).LosedRewardChecks; }
void BattlePassManager::OnGameWin() { ++BattlePassManagerCalls::Of(this).GameWins; }

}  // namespace tovanest
