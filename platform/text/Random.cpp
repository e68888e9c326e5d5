/*
 * Steps one 32-bit state per draw and scales the mixed result to an integer or float range; the
 * state is shared, so every caller moves the same sequence on.
 */
#include "platform/text/Random.h"

#include <bit>
#include <random>

namespace platform {

namespace {
uint32_t initialState() { return std::random_device{}(); }
}  // namespace

uint32_t Random::s_state = initialState();

void Random::setSeed(int seed) { s_state = std::bit_cast<uint32_t>(seed); }

int Random::getSeed() { return std::bit_cast<int>(s_state); }

uint32_t Random::draw() {
    // Wraps modulo 2^32. The multiplier is 1 modulo 4 and the increment is odd, so the state
    // passes through all 2^32 values before it repeats.
    s_state = s_state * 1664525u + 1013904223u;
    uint32_t x = s_state;
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    return x;
}

int Random::range(int min, int max) {
    const uint64_t u = draw();
    if (max > min) {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        // The high half of the product lies between 0 and span - 1: u = 0x80000000 with span 10
        // gives 5.
        return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>((u * span) >> 32));
    }
    if (max == min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(min) - static_cast<int64_t>((u * span) >> 32));
}

// The 24 bits kept fit a float exactly, and the largest, 16777215, divides to 1.
float Random::value() { return static_cast<float>(draw() >> 8) / 16777215.0f; }

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace platform
