#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in TeamManager has been asked, for tests: TeamManagerCalls::Of(&manager).
struct TeamManagerCounts {
    int InitDataCount = 0;
    int RequestDataCount = 0;
    int ClearDataCount = 0;
    int UpdateCount = 0;
};
using TeamManagerCalls = StandInCalls<TeamManagerCounts>;

}  // namespace tovanest
