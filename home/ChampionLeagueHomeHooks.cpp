/*
 * Lets the champion league reach the home screen through two stored lambdas, one queueing its
 * window as a high-priority pop-up and one refreshing its HUD part.
 */
#include "home/ChampionLeagueHomeHooks.h"

#include "events/ChampionLeagueHooks.h"
#include "events/UIChampionLeague.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/HudManager.h"
#include "home/MapPopManager.h"

namespace tovanest {

void ChampionLeagueHomeHooks::Fill() {
    ChampionLeagueHooks::addLeaguePop = [] {
        MapPopManager::Add("PopChampionLeague")
            .SetPriority(MapPopManager::PopPriority::High)
            .SetCondition([] { return true; })
            .SetPop([] {
                // Looks up the state when the pop-up's turn comes; without one nothing opens.
                if (State* state = App::Instance ? App::Instance->CurentState() : nullptr) state->UI.Pop<UIChampionLeague>();
            });
    };
    ChampionLeagueHooks::refreshHud = [] { HudManager::RefreshChampionLeague(); };
}

}  // namespace tovanest
