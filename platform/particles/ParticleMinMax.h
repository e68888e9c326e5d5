#pragma once

#include <string>

#include "platform/json/Converter.h"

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
    static void write(const platform::ParticleMinMax& v, Value& out) {
        if (v.mode == platform::ParticleMinMaxMode::Constant) {
            Converter<float>::write(v.constant, out);
            return;
        }
        out = Value::object();
        out["mode"] = "TwoConstants";
        Converter<float>::write(v.constantMin, out["constantMin"]);
        Converter<float>::write(v.constantMax, out["constantMax"]);
    }
    static bool read(const Value& in, platform::ParticleMinMax& v) {
        if (in.is_number()) {
            float c = v.constant;
            if (!Converter<float>::read(in, c)) return false;
            v = platform::ParticleMinMax(c);
            return true;
        }
        if (!in.is_object()) return false;
        platform::ParticleMinMax r = v;
        if (auto it = in.find("mode"); it != in.end()) {
            if (it->is_string()) {
                const std::string name = it->get<std::string>();
                if (name == "Constant") r.mode = platform::ParticleMinMaxMode::Constant;
                else if (name == "TwoConstants") r.mode = platform::ParticleMinMaxMode::TwoConstants;
                else return false;
            } else if (!Converter<platform::ParticleMinMaxMode>::read(*it, r.mode) ||
                       (r.mode != platform::ParticleMinMaxMode::Constant &&
                        r.mode != platform::ParticleMinMaxMode::TwoConstants)) {
                return false;
            }
        }
        if (auto it = in.find("constant"); it != in.end()) Converter<float>::read(*it, r.constant);
        if (auto it = in.find("constantMin"); it != in.end()) Converter<float>::read(*it, r.constantMin);
        if (auto it = in.find("constantMax"); it != in.end()) Converter<float>::read(*it, r.constantMax);
        v = r;
        return true;
    }
};

}  // namespace platform::json
