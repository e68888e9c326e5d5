#include "platform/tween/Oscillation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

uint64_t ShakeRandom::next() {
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double ShakeRandom::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

int keyCount(int vibrato) { return std::clamp(vibrato, 1, 1000); }

// Shrinks from 1 at the first key to 1/n at the last.
float decay(int i, int n) { return static_cast<float>(n + 1 - i) / static_cast<float>(n); }

}  // namespace

Oscillation Oscillation::shake(Vector3 strength, int vibrato, float randomness, bool fadeOut, ShakeRandom& random) {
    const int n = keyCount(vibrato);
    const double spread = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f) *
                          std::numbers::pi / 180.0;
    Oscillation o;
    o.m_keys.reserve(n + 2);
    o.m_keys.push_back(Vector3::zero());
    for (int i = 1; i <= n; ++i) {
        const double base = (i % 2 == 1) ? 0.0 : std::numbers::pi;
        const float scale = fadeOut ? decay(i, n) : 1.0f;
        Vector3 key;
        for (int axis = 0; axis < 3; ++axis)
            key[axis] = strength[axis] * scale * static_cast<float>(std::cos(base + random.symmetric(spread)));
        o.m_keys.push_back(key);
    }
    o.m_keys.push_back(Vector3::zero());
    return o;
}

Oscillation Oscillation::punch(Vector3 punch, int vibrato, float elasticity) {
    const int n = keyCount(vibrato);
    const float back = std::clamp(std::isfinite(elasticity) ? elasticity : 0.0f, 0.0f, 1.0f);
    Oscillation o;
    o.m_keys.reserve(n + 2);
    o.m_keys.push_back(Vector3::zero());
    for (int i = 1; i <= n; ++i) o.m_keys.push_back(punch * (decay(i, n) * (i % 2 == 1 ? 1.0f : -back)));
    o.m_keys.push_back(Vector3::zero());
    return o;
}

Vector3 Oscillation::offsetAt(double t) const {
    if (m_keys.size() < 2 || !(t > 0.0) || t >= 1.0) return Vector3::zero();
    const double x = t * static_cast<double>(m_keys.size() - 1);
    const auto i = static_cast<size_t>(x);
    if (i + 1 >= m_keys.size()) return m_keys.back();
    return Vector3::lerpUnclamped(m_keys[i], m_keys[i + 1], static_cast<float>(x - static_cast<double>(i)));
}

}  // namespace platform
