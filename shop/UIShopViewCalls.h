#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What a stand-in shop list has been asked, for tests: UIShopViewCalls::Of(&view).
struct UIShopViewCounts {
    int InitCount = 0;
    int RefreshCount = 0;
    int ResetContentCount = 0;
    int UpdateCount = 0;
};
using UIShopViewCalls = StandInCalls<UIShopViewCounts>;

}  // namespace tovanest
