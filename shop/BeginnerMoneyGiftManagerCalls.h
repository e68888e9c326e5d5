#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// How often the frame loop stepped the beginner money gift, for the tests of the frame's order:
// BeginnerMoneyGiftManagerCalls::Of(&manager).
struct BeginnerMoneyGiftManagerCounts {
    int UpdateCount = 0;
};
using BeginnerMoneyGiftManagerCalls = StandInCalls<BeginnerMoneyGiftManagerCounts>;

}  // namespace tovanest
