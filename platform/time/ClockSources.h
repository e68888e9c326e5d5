#pragma once

namespace platform {

class Clocks;

// Points the value library's global sources at these clocks: DateTime::utcNow() reads the wall
// clock and SystemRandom's default seed is tickCount. nullptr restores the system sources.
void installClockSources(Clocks* clocks);

}  // namespace platform
