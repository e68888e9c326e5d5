/*
 * Sets or clears two global hooks. The lambdas hold the bare pointer, so pass nullptr before those
 * clocks are destroyed, or later calls would use a dead object.
 */
#include "platform/time/ClockSources.h"

#include "platform/text/DateTime.h"
#include "platform/text/SystemRandom.h"
#include "platform/time/Clocks.h"

namespace platform {

void installClockSources(Clocks* clocks) {
    if (clocks) {
        DateTime::setUtcNowSource([clocks] { return clocks->utcTicks(); });
        SystemRandom::setDefaultSeedSource([clocks] { return static_cast<int>(clocks->tickCount()); });
    } else {
        DateTime::setUtcNowSource({});
        SystemRandom::setDefaultSeedSource({});
    }
}

}  // namespace platform
