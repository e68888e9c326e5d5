#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace platform {

// Float helpers of the engine. Rounding to whole numbers goes half to even (1.5 -> 2, 2.5 -> 2),
// and the ...ToInt conversions answer INT32_MIN for NaN and values outside the int range instead
// of invoking undefined behaviour.
struct Mathf {
    static constexpr float pi = 3.14159265358979f;
    static constexpr float deg2Rad = pi / 180.0f;
    static constexpr float rad2Deg = 180.0f / pi;
    // The smallest positive float (a denormal), the engine's epsilon.
    static constexpr float epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr float negativeInfinity = -std::numeric_limits<float>::infinity();

    static float sin(float f) { return std::sin(f); }
    static float cos(float f) { return std::cos(f); }
    static float tan(float f) { return std::tan(f); }
    static float asin(float f) { return std::asin(f); }
    static float acos(float f) { return std::acos(f); }
    static float atan(float f) { return std::atan(f); }
    static float atan2(float y, float x) { return std::atan2(y, x); }
    static float sqrt(float f) { return std::sqrt(f); }
    static float pow(float f, float p) { return std::pow(f, p); }
    static float exp(float f) { return std::exp(f); }
    static float log(float f) { return std::log(f); }
    static float log(float f, float base) { return std::log(f) / std::log(base); }
    static float log10(float f) { return std::log10(f); }

    static constexpr float abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int abs(int v) { return v < 0 ? -v : v; }

    static constexpr float min(float a, float b) { return a < b ? a : b; }
    static constexpr int min(int a, int b) { return a < b ? a : b; }
    static constexpr float max(float a, float b) { return a > b ? a : b; }
    static constexpr int max(int a, int b) { return a > b ? a : b; }
    // Of an empty list: 0.
    static constexpr float min(std::initializer_list<float> values) { return extreme(values, true); }
    static constexpr float max(std::initializer_list<float> values) { return extreme(values, false); }
    static constexpr int min(std::initializer_list<int> values) { return extreme(values, true); }
    static constexpr int max(std::initializer_list<int> values) { return extreme(values, false); }

    static float floor(float f) { return std::floor(f); }
    static float ceil(float f) { return std::ceil(f); }
    // Half to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
    static float round(float f) { return static_cast<float>(roundHalfEven(f)); }
    static int floorToInt(float f) { return toInt(std::floor(static_cast<double>(f))); }
    static int ceilToInt(float f) { return toInt(std::ceil(static_cast<double>(f))); }
    static int roundToInt(float f) { return toInt(roundHalfEven(f)); }

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

    static constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a equals b.
    static constexpr float inverseLerp(float a, float b, float value) {
        return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
    }
    static constexpr float moveTowards(float current, float target, float maxDelta) {
        if (abs(target - current) <= maxDelta) return target;
        return current + sign(target - current) * maxDelta;
    }
    static constexpr float smoothStep(float from, float to, float t) {
        t = clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // True when a and b are within a few ulps of each other (relative to their size).
    static constexpr bool approximately(float a, float b) {
        return abs(b - a) < max(1e-6f * max(abs(a), abs(b)), epsilon * 8.0f);
    }
    // t wrapped into [0, length].
    static float repeat(float t, float length) {
        return clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t bounced back and forth between 0 and length.
    static float pingPong(float t, float length) {
        t = repeat(t, length * 2.0f);
        return length - abs(t - length);
    }
    // The shortest difference between two angles in degrees, in (-180, 180].
    static float deltaAngle(float current, float target) {
        float delta = repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
    static float moveTowardsAngle(float current, float target, float maxDelta) {
        float delta = deltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return moveTowards(current, current + delta, maxDelta);
    }

    static constexpr bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // The smallest power of two at or above value (0 for values below 1).
    static constexpr int nextPowerOfTwo(int value) {
        if (value < 1) return 0;
        unsigned v = static_cast<unsigned>(value) - 1u;
        v |= v >> 1; v |= v >> 2; v |= v >> 4; v |= v >> 8; v |= v >> 16;
        return static_cast<int>(v + 1u);
    }

private:
    template <class T>
    static constexpr T extreme(std::initializer_list<T> values, bool smallest) {
        if (values.size() == 0) return T{};
        T best = *values.begin();
        for (T v : values) {
            if (smallest ? v < best : v > best) best = v;
        }
        return best;
    }
    static double roundHalfEven(float f) {
        double d = static_cast<double>(f);
        if (!std::isfinite(d)) return d;
        double fl = std::floor(d);
        double diff = d - fl;
        double r;
        if (diff < 0.5) r = fl;
        else if (diff > 0.5) r = fl + 1.0;
        else r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
        return std::copysign(r, d);  // keeps -0 for -0.5
    }
    static int toInt(double d) {
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) return std::numeric_limits<int32_t>::min();
        return static_cast<int>(d);
    }
};

}  // namespace platform
