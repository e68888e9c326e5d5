#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in UICollectElementTitle has been asked, for tests: UICollectElementTitleCalls::Of(&object).
struct UICollectElementTitleCounts {
    int PreShowCount = 0;
};
using UICollectElementTitleCalls = StandInCalls<UICollectElementTitleCounts>;

}  // namespace tovanest
