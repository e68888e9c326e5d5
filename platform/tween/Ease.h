#pragma once

#include "platform/anim/AnimationCurve.h"

namespace platform {

// The built-in easing functions of tweens: each maps normalised time 0..1 to progress, from 0 at
// the start to 1 at the end (Back and Elastic overshoot on the way).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Kept for data that names them; they ease like Linear, InQuad, OutQuad and InOutQuad.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Evaluation of eases.
class Eases {
public:
    // The ease a tween uses until it is given another.
    static constexpr Ease defaultEase = Ease::OutQuad;
    // Back eases overshoot by this much; Elastic eases swing with amplitude 1 and this period.
    static constexpr double backOvershoot = 1.70158;
    static constexpr double elasticPeriod = 0.3;

    // Progress at normalised time t; t is clamped to 0..1 (NaN counts as 0).
    static float evaluate(Ease ease, float t);
    // A curve as an ease: its value at t, with t clamped as above.
    static float evaluate(const AnimationCurve& curve, float t);
};

}  // namespace platform
