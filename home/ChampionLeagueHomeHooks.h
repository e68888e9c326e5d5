#pragma once

namespace tovanest {

// Fills in what the champion league asks of the home screen (ChampionLeagueHooks): its pop-up
// "PopChampionLeague" and the home screen's league button. Called once at start-up.
class ChampionLeagueHomeHooks {
public:
    ChampionLeagueHomeHooks() = delete;
    static void Fill();
};

}  // namespace tovanest
