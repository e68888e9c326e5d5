#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Vector3.h"

namespace platform {

// The tween engine's own random source for shakes (splitmix64), so shakes are the same on every
// run and never disturb the game's random generators.
class ShakeRandom {
public:
    explicit ShakeRandom(uint64_t seed = 0x5eed7a11f00dULL) : m_state(seed) {}
    uint64_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [-range, range].
    double symmetric(double range) { return (unit() * 2.0 - 1.0) * range; }

private:
    uint64_t m_state;
};

// The offset curve of a shake or punch: `vibrato` key offsets spread evenly over normalised time
// 0..1, joined by straight lines, starting and ending at zero.
class Oscillation {
public:
    Oscillation() = default;

    // Offsets alternate in sign on each axis, scaled by `strength`; `randomness` (0..180 degrees)
    // varies each one's phase, and with fadeOut they shrink towards the end.
    static Oscillation shake(Vector3 strength, int vibrato, float randomness, bool fadeOut, ShakeRandom& random);
    // The first offset is the punch itself; each next one swings back by `elasticity` (0..1) of
    // it and shrinks, to rest at zero.
    static Oscillation punch(Vector3 punch, int vibrato, float elasticity);

    // The offset at normalised time t (zero at or outside the ends).
    Vector3 offsetAt(double t) const;
    const std::vector<Vector3>& keys() const { return m_keys; }

private:
    std::vector<Vector3> m_keys;  // keys.front() and keys.back() are zero
};

}  // namespace platform
