// The board's questions that the events answer.
#include "board/BoardHooks.h"

#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"

namespace tovanest {

bool BoardHooks::LeagueActive() {
    const ChampionLeagueManager* league = ChampionLeagueManager::instance;
    return league != nullptr && league->m_isActive;
}

void BoardHooks::ResetCollectTask() {
    if (CollectElementManager::instance != nullptr) CollectElementManager::instance->ResetTaskTempTarget();
}

void BoardHooks::CollectImmediate(int x, int y, int count, GameElements element, TBlockColor color, float delay) {
    if (CollectElementManager::instance != nullptr) CollectElementManager::instance->CollectImmediate(x, y, count, element, color, delay);
}

void BoardHooks::PlayCollectElementEffect(const Position& cell) {
    if (CollectElementManager::instance != nullptr) CollectElementManager::instance->PlayCollectElementEffect(cell);
}

void BoardHooks::ListenActionPos(const Position& cell, GameElements element, TBlockColor color) {
    if (CollectElementManager::instance != nullptr) CollectElementManager::instance->ListenActionPos(cell, element, color);
}

}  // namespace tovanest
