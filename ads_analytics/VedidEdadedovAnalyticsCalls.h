#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in VedidEdadedovAnalytics has been asked, for tests: VedidEdadedovAnalyticsCalls::Of(&object).
struct VedidEdadedovAnalyticsCounts {
    int LoginCount = 0;
};
using VedidEdadedovAnalyticsCalls = StandInCalls<VedidEdadedovAnalyticsCounts>;

}  // namespace tovanest
