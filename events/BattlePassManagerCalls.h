#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in BattlePassManager has been asked, for tests: BattlePassManagerCalls::Of(&manager).
struct BattlePassManagerCounts {
    int InitDataCount = 0;
    int LosedRewardChecks = 0;
    int GameWins = 0;
};
using BattlePassManagerCalls = StandInCalls<BattlePassManagerCounts>;

}  // namespace tovanest
