#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in RankManager has been asked, for tests: RankManagerCalls::Of(&manager).
struct RankManagerCounts {
    int InitDataCount = 0;
    int RequestDataCount = 0;
    int ClearDataCount = 0;
    int UpdateCount = 0;
};
using RankManagerCalls = StandInCalls<RankManagerCounts>;

}  // namespace tovanest
