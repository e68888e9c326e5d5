/*
 * Picks a particle's value from a constant or a range, and converts that setting to and from JSON.
 * A constant is written as a bare number and a range as an object; read takes both forms and
 * changes its target only when it succeeds.
 */
#include "platform/particles/ParticleMinMax.h"

#include <algorithm>
#include <string>

#include "platform/json/Converter.h"
#include "platform/json/Value.h"
#include "platform/text/SystemRandom.h"

namespace platform {

float ParticleMinMax::evaluate(SystemRandom& random) const {
    if (mode == ParticleMinMaxMode::Constant) return constant;
    // A constant has returned by now without a draw, so it does not advance the random sequence.
    const double t = random.nextDouble();
    // Bounds in reverse order work too: with min 6, max 2 and t 0.25 the result is 5.
    return static_cast<float>(constantMin + (static_cast<double>(constantMax) - constantMin) * t);
}

float ParticleMinMax::maxValue() const {
    // The bounds may be reversed, so constantMax alone could be the smaller one.
    return mode == ParticleMinMaxMode::Constant ? constant : std::max(constantMin, constantMax);
}

}  // namespace platform

namespace platform::json {

void Converter<platform::ParticleMinMax>::write(const platform::ParticleMinMax& v, Value& out) {
    if (v.mode == platform::ParticleMinMaxMode::Constant) {
        Converter<float>::write(v.constant, out);
        return;
    }
    out = Value::object();
    out["mode"] = "TwoConstants";
    Converter<float>::write(v.constantMin, out["constantMin"]);
    Converter<float>::write(v.constantMax, out["constantMax"]);
}

bool Converter<platform::ParticleMinMax>::read(const Value& in, platform::ParticleMinMax& v) {
    if (in.is_number()) {
        float c = v.constant;
        if (!Converter<float>::read(in, c)) return false;
        // Replaces the whole value: the mode becomes Constant and both bounds take the number as
        // well.
        v = platform::ParticleMinMax(c);
        return true;
    }
    if (!in.is_object()) return false;
    // Works on a copy, so members absent from the object keep their current values and a rejected
    // mode leaves v untouched.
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
            // Also reached when the number converts to a mode outside the two enumerators.
            return false;
        }
    }
    if (auto it = in.find("constant"); it != in.end()) Converter<float>::read(*it, r.constant);
    if (auto it = in.find("constantMin"); it != in.end()) Converter<float>::read(*it, r.constantMin);
    if (auto it = in.find("constantMax"); it != in.end()) Converter<float>::read(*it, r.constantMax);
    v = r;
    return true;
}

}  // namespace platform::json
