#pragma once

#include <cstdint>

namespace platform {

// The engine's global random generator. Its whole state is one uint32 s, fixed exactly so that a
// seed always gives the same sequence: a draw steps s = s * 1664525 + 1013904223 and mixes it
// (x ^= x >> 16; x *= 0x85ebca6b; x ^= x >> 13; x *= 0xc2b2ae35; x ^= x >> 16). The seed read
// back changes with every draw.
class Random {
public:
    static void setSeed(int seed);  // bit-cast into s
    static int getSeed();           // s bit-cast back

    // [min, max) for max > min; min for max == min; (max, min] for max < min. Always one draw.
    static int range(int min, int max);
    // min + (max - min) * t with t in [0, 1], both ends possible. One draw.
    static float range(float min, float max);
    // t in [0, 1]. One draw.
    static float value();

private:
    static uint32_t draw();
    static uint32_t s_state;
};

}  // namespace platform
