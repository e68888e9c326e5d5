#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in SettingSailManager has been asked, for tests: SettingSailManagerCalls::Of(&object).
struct SettingSailManagerCounts {
    int gameStarts = 0;
};
using SettingSailManagerCalls = StandInCalls<SettingSailManagerCounts>;

}  // namespace tovanest
