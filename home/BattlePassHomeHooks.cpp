/*
 * Connects the battle pass to the home screen by storing lambdas in BattlePassHooks. Each lambda
 * looks up the object it needs when it is called, not when Fill runs, so Fill may come before
 * those objects exist. A missing object gives 0, false or no action.
 */
#include "home/BattlePassHomeHooks.h"

#include "events/BattlePassHooks.h"
#include "events/UIBattlePassEnd.h"
#include "framework/app/App.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/MapPopManager.h"
#include "framework/app/State.h"
#include "ui/windows/UIWindowManager.h"
#include "social/AchievementPointManager.h"

namespace tovanest {

namespace {

// The end pop-up: the end window, whose button shows the ended week's rewards in the reveal
// window without flights to the home screen.
void PopBattlePassEnd() {
    if (State* state = App::Instance ? App::Instance->CurentState() : nullptr) state->UI.Pop<UIBattlePassEnd>();
}

}  // namespace

void BattlePassHomeHooks::Fill() {
    BattlePassHooks::debugLT = [] { return DebugSwitch::Instance ? DebugSwitch::Instance->debugLT : 0; };
    BattlePassHooks::debugDouble = [] { return DebugSwitch::Instance && DebugSwitch::Instance->IsDebugDouble; };
    BattlePassHooks::onBuyBattlePass = [] {
        if (AchievementPointManager* points = AchievementPointManager::instance) points->OnBuyBattlePass();
    };
    // The cast gives null both for another kind of state and for no state at all, so either reads
    // as not in a level.
    BattlePassHooks::inLevel = [] { return App::Instance && dynamic_cast<GameState*>(App::Instance->CurentState()) != nullptr; };
    BattlePassHooks::addEndPop = [] {
        MapPopManager::Add("PopBattlePassEnd")
            .SetPriority(MapPopManager::PopPriority::High)
            .SetCondition([] { return true; })
            .SetPop(PopBattlePassEnd);
    };
}

}  // namespace tovanest
