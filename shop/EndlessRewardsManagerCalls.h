#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in EndlessRewardsManager has been asked, for tests: EndlessRewardsManagerCalls::Of(&manager).
struct EndlessRewardsManagerCounts {
    int DetectActiveCount = 0;
    int ResetDataCount = 0;
    int UpdateCount = 0;
};
using EndlessRewardsManagerCalls = StandInCalls<EndlessRewardsManagerCounts>;

}  // namespace tovanest
