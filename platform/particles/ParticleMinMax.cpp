#include "platform/particles/ParticleMinMax.h"

#include <algorithm>

#include "platform/text/SystemRandom.h"

namespace platform {

float ParticleMinMax::evaluate(SystemRandom& random) const {
    if (mode == ParticleMinMaxMode::Constant) return constant;
    const double t = random.nextDouble();
    return static_cast<float>(constantMin + (static_cast<double>(constantMax) - constantMin) * t);
}

float ParticleMinMax::maxValue() const {
    return mode == ParticleMinMaxMode::Constant ? constant : std::max(constantMin, constantMax);
}

}  // namespace platform
