/*
 * Reads the runtime's clocks; now() adds the offset in minutes, at 600,000,000 ticks each, so an
 * offset of 60 adds 36,000,000,000 ticks to the UTC value.
 */
#include "platform/time/Clock.h"

#include "platform/time/Clocks.h"
#include "platform/time/Time.h"

namespace platform {

namespace {
constexpr int64_t kTicksPerMinute = 600000000LL;
}

DateTime Clock::utcNow() { return DateTime(Time::clocks().utcTicks(), DateTimeKind::Utc); }

DateTime Clock::now() {
    int64_t local = Time::clocks().utcTicks() + DateTime::localOffsetMinutes() * kTicksPerMinute;
    return DateTime(local, DateTimeKind::Local);
}

int32_t Clock::tickCount() { return Time::clocks().tickCount(); }

}  // namespace platform
