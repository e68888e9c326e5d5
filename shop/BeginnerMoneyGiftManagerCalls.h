#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in BeginnerMoneyGiftManager has been asked, for tests: BeginnerMoneyGiftManagerCalls::Of(&manager).
struct BeginnerMoneyGiftManagerCounts {
    int UpdateCount = 0;
};
using BeginnerMoneyGiftManagerCalls = StandInCalls<BeginnerMoneyGiftManagerCounts>;

}  // namespace tovanest
