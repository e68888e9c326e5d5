#pragma once

#include "framework/util/Timer.h"
#include "ui/animation/AgileManager.h"

namespace testsupport {

// The game's clocks back to their start, between tests: Timer's clocks at 0 with no delayed
// action waiting, and no UI animation still running on them (dropped, no callback runs).
inline void ResetClocks() {
    tovanest::AgileManager::Clear();
    tovanest::Timer::Reset();
}

}  // namespace testsupport
