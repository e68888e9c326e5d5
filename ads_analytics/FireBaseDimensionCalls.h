#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in FireBaseDimension has been asked, for tests: FireBaseDimensionCalls::Of(&object).
struct FireBaseDimensionCounts {
    int InstanceTokenRequests = 0;
};
using FireBaseDimensionCalls = StandInCalls<FireBaseDimensionCounts>;

}  // namespace tovanest
