#pragma once

#include <string>

#include "platform/json/ConverterFwd.h"

namespace platform {

class SystemRandom;

enum class ParticleMinMaxMode { Constant = 0, TwoConstants = 1 };

// A particle value that is either one constant or drawn between two constants for every particle.
// In templates it is a number (a constant) or {"mode": "Constant"|"TwoConstants" (or 0|1),
// "constant": c, "constantMin": a, "constantMax": b}.
struct ParticleMinMax {
    ParticleMinMaxMode mode = ParticleMinMaxMode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    ParticleMinMax() = default;
    ParticleMinMax(float value) : constant(value), constantMin(value), constantMax(value) {}  // NOLINT: a constant
    ParticleMinMax(float min, float max)
        : mode(ParticleMinMaxMode::TwoConstants), constant(max), constantMin(min), constantMax(max) {}

    // The value for one particle: the constant, or a uniform draw between min and max.
    float evaluate(SystemRandom& random) const;
    // The largest value a particle can get.
    float maxValue() const;

    // Equal when the mode and the values that mode uses are equal.
    friend bool operator==(const ParticleMinMax& a, const ParticleMinMax& b) {
        if (a.mode != b.mode) return false;
        if (a.mode == ParticleMinMaxMode::Constant) return a.constant == b.constant;
        return a.constantMin == b.constantMin && a.constantMax == b.constantMax;
    }
};

}  // namespace platform

namespace platform::json {

template <>
struct Converter<platform::ParticleMinMax> {
    static void write(const platform::ParticleMinMax& v, Value& out);
    static bool read(const Value& in, platform::ParticleMinMax& v);
};

}  // namespace platform::json
