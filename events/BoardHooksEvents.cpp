// The board's questions that the events answer.
#include "events/BoardHooksEvents.h"

#include "board/BoardHooks.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"

namespace tovanest {

// The lambdas capture nothing and look the manager up at call time, so filling the hooks again
// only replaces them with equal ones, and a manager made later is found without another fill.
void BoardHooksEvents::Fill() {
    BoardHooks::leagueActive = [] {
        // One lookup serves both the null test and the read. Without a manager the board gets
        // false, the same answer as for a closed league.
        const ChampionLeagueManager* league = ChampionLeagueManager::instance;
        return league != nullptr && league->m_isActive;
    };
    BoardHooks::resetCollectTask = [] {
        if (CollectElementManager::instance != nullptr) CollectElementManager::instance->ResetTaskTempTarget();
    };
    BoardHooks::collectImmediate = [](int x, int y, int count, GameElements element, TBlockColor color, float delay) {
        if (CollectElementManager::instance != nullptr) CollectElementManager::instance->CollectImmediate(x, y, count, element, color, delay);
    };
    BoardHooks::playCollectElementEffect = [](const Position& cell) {
        if (CollectElementManager::instance != nullptr) CollectElementManager::instance->PlayCollectElementEffect(cell);
    };
    BoardHooks::listenActionPos = [](const Position& cell, GameElements element, TBlockColor color) {
        if (CollectElementManager::instance != nullptr) CollectElementManager::instance->ListenActionPos(cell, element, color);
    };
}

}  // namespace tovanest
