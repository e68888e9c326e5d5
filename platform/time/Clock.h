#pragma once

#include <cstdint>

#include "platform/text/DateTime.h"

namespace platform {

// The wall clock of the current runtime (see Clocks). Local time is UTC plus the device
// profile's fixed offset, with no daylight rule.
class Clock {
public:
    static DateTime utcNow();
    static DateTime now();
    // Wrapping 32-bit milliseconds.
    static int32_t tickCount();
};

}  // namespace platform
