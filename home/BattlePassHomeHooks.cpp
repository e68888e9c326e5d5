#include "home/BattlePassHomeHooks.h"

#include "events/BattlePassHooks.h"
#include "framework/app/App.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/MapPopManager.h"
#include "player/GameRewardManager.h"
#include "social/AchievementPointManager.h"

namespace tovanest {

namespace {

// The end pop-up: the rewards of the ended week in the reveal window, without flights to the
// home screen. Not there yet: the end window UIBattlePassEnd in front of the reveal; the reveal
// opens at once.
void PopBattlePassEnd() {
    if (GameRewardManager* rewards = GameRewardManager::Instance) rewards->DisableFly().Show(GameRewardManager::WindowMode::Pop);
}

}  // namespace

void BattlePassHomeHooks::Fill() {
    BattlePassHooks::debugLT = [] { return DebugSwitch::Instance ? DebugSwitch::Instance->debugLT : 0; };
    BattlePassHooks::debugDouble = [] { return DebugSwitch::Instance && DebugSwitch::Instance->IsDebugDouble; };
    BattlePassHooks::onBuyBattlePass = [] {
        if (AchievementPointManager* points = AchievementPointManager::instance) points->OnBuyBattlePass();
    };
    BattlePassHooks::inLevel = [] { return App::Instance && dynamic_cast<GameState*>(App::Instance->CurentState()) != nullptr; };
    BattlePassHooks::addEndPop = [] {
        MapPopManager::Add("PopBattlePassEnd")
            .SetPriority(MapPopManager::PopPriority::High)
            .SetCondition([] { return true; })
            .SetPop(PopBattlePassEnd);
    };
}

}  // namespace tovanest
