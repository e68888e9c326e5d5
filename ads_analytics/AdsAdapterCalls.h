#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest::QLPlugin {

// What the stand-in AdsAdapter has been asked, for tests: AdsAdapterCalls::Of(&object).
struct AdsAdapterCounts {
    int ExtendInsertAdPlayTimeCount = 0;
};
using AdsAdapterCalls = StandInCalls<AdsAdapterCounts>;

}  // namespace tovanest::QLPlugin
