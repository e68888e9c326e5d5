#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double pi = std::numbers::pi;

double clampTime(float t) {
    if (!(t > 0.0f)) return 0.0;
    if (t > 1.0f) return 1.0;
    return t;
}

double outBounce(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double inBounce(double t) { return 1.0 - outBounce(1.0 - t); }

// Elastic swing with amplitude 1: the phase shift makes the sine pass through the end value.
double elasticSwing(double t) {
    constexpr double p = Eases::elasticPeriod;
    constexpr double s = p / 4.0;
    return std::sin((t - s) * (2.0 * pi) / p);
}

double evaluateEase(Ease ease, double t) {
    constexpr double back = Eases::backOvershoot;
    switch (ease) {
        case Ease::Linear:
        case Ease::Flash: return t;

        case Ease::InSine: return 1.0 - std::cos(t * pi / 2.0);
        case Ease::OutSine: return std::sin(t * pi / 2.0);
        case Ease::InOutSine: return -0.5 * (std::cos(pi * t) - 1.0);

        case Ease::InQuad:
        case Ease::InFlash: return t * t;
        case Ease::OutQuad:
        case Ease::OutFlash: return -t * (t - 2.0);
        case Ease::InOutQuad:
        case Ease::InOutFlash:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t;
            t -= 1.0;
            return -0.5 * (t * (t - 2.0) - 1.0);

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1.0; return t * t * t + 1.0;
        case Ease::InOutCubic:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t * t;
            t -= 2.0;
            return 0.5 * (t * t * t + 2.0);

        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: t -= 1.0; return -(t * t * t * t - 1.0);
        case Ease::InOutQuart:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t * t * t;
            t -= 2.0;
            return -0.5 * (t * t * t * t - 2.0);

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1.0; return t * t * t * t * t + 1.0;
        case Ease::InOutQuint:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t * t * t * t;
            t -= 2.0;
            return 0.5 * (t * t * t * t * t + 2.0);

        case Ease::InExpo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Ease::OutExpo: return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t == 0.0) return 0.0;
            if (t == 1.0) return 1.0;
            t *= 2.0;
            if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0));
            return 0.5 * (2.0 - std::pow(2.0, -10.0 * (t - 1.0)));

        case Ease::InCirc: return -(std::sqrt(1.0 - t * t) - 1.0);
        case Ease::OutCirc: t -= 1.0; return std::sqrt(1.0 - t * t);
        case Ease::InOutCirc:
            t *= 2.0;
            if (t < 1.0) return -0.5 * (std::sqrt(1.0 - t * t) - 1.0);
            t -= 2.0;
            return 0.5 * (std::sqrt(1.0 - t * t) + 1.0);

        case Ease::InElastic:
            if (t == 0.0 || t == 1.0) return t;
            t -= 1.0;
            return -std::pow(2.0, 10.0 * t) * elasticSwing(t);
        case Ease::OutElastic:
            if (t == 0.0 || t == 1.0) return t;
            return std::pow(2.0, -10.0 * t) * elasticSwing(t) + 1.0;
        case Ease::InOutElastic:
            if (t == 0.0 || t == 1.0) return t;
            t = 2.0 * t - 1.0;
            if (t < 0.0) return -0.5 * std::pow(2.0, 10.0 * t) * elasticSwing(t);
            return 0.5 * std::pow(2.0, -10.0 * t) * elasticSwing(t) + 1.0;

        case Ease::InBack: return t * t * ((back + 1.0) * t - back);
        case Ease::OutBack: t -= 1.0; return t * t * ((back + 1.0) * t + back) + 1.0;
        case Ease::InOutBack: {
            constexpr double s = back * 1.525;
            t *= 2.0;
            if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
            t -= 2.0;
            return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
        }

        case Ease::InBounce: return inBounce(t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5) return 0.5 * inBounce(2.0 * t);
            return 0.5 * outBounce(2.0 * t - 1.0) + 0.5;
    }
    // Not a named ease (a value cast from bad data): move linearly.
    return t;
}

}  // namespace

float Eases::evaluate(Ease ease, float t) { return static_cast<float>(evaluateEase(ease, clampTime(t))); }

float Eases::evaluate(const AnimationCurve& curve, float t) {
    return curve.evaluate(static_cast<float>(clampTime(t)));
}

}  // namespace platform
