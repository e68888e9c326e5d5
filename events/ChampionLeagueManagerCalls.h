#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in ChampionLeagueManager has been asked, for tests: ChampionLeagueManagerCalls::Of(&manager).
struct ChampionLeagueManagerCounts {
    int InitDataCount = 0;
    int StageFinishes = 0;
};
using ChampionLeagueManagerCalls = StandInCalls<ChampionLeagueManagerCounts>;

}  // namespace tovanest
