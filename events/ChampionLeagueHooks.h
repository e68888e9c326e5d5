#pragma once

#include <functional>

namespace tovanest {

// What the champion league asks of the folders above it (the home pop-up queue and the home
// screen live in home/, the achievement points in social/); the game's start-up fills them in.
// An empty hook does nothing.
struct ChampionLeagueHooks {
    // Queues the home pop-up "PopChampionLeague" (priority High) that opens the league window.
    static inline std::function<void()> addLeaguePop;
    // The home screen's league and Level buttons follow the league's state.
    static inline std::function<void()> refreshHud;
    // A claim's achievement points. Not there yet: the achievement points take no league points;
    // nothing fills this in, so the points are only kept in ChampionLeagueManager::masterPoint.
    static inline std::function<void(int points)> onMasterPoint;
};

}  // namespace tovanest
