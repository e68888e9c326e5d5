#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in VolatileGiftManager has been asked, for tests: VolatileGiftManagerCalls::Of(&manager).
struct VolatileGiftManagerCounts {
    int RefreshGiftPackageCount = 0;
    int InitDataCount = 0;
};
using VolatileGiftManagerCalls = StandInCalls<VolatileGiftManagerCounts>;

}  // namespace tovanest
