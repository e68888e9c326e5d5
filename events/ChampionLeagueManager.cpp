#include "events/ChampionLeagueManager.h"

#include "events/ChampionLeagueManagerCalls.h"

namespace tovanest {

ChampionLeagueManager::~ChampionLeagueManager() { ChampionLeagueManagerCalls::Forget(this); }

void ChampionLeagueManager::OnStageFinish() {
    ++m_currentStage;
    ++ChampionLeagueManagerCalls::Of(this).StageFinishes;
}

void ChampionLeagueManager::InitData() { ++ChampionLeagueManagerCalls::Of(this).InitDataCount; }

}  // namespace tovanest
