/*
 * Describes a scale tween by its kind, two vectors and two eases, and tells whether it has
 * anything to play.
 */
#pragma once


#include "ui/animation/TweenerData.h"

namespace tovanest {

// The scale channel of a step.
class TweenerData_Scale : public TweenerData {
public:
    enum class ScaleType {
        ScaleToRelativeValue = 0,
        ScaleToTarget = 1,
        ScaleToShake = 2,
        ScaleToPunch = 3,
        ScaleToEdge = 4,
        ScaleToAbsoluteValue = 5,
        ScaleToXYZ = 6,
        ScaleToXYZTarget = 7,
    };

    // Ease of the Y part of the XYZ kinds.
    platform::AnimationCurve curve1 = platform::AnimationCurve::defaultEase();
    ScaleType scaleType = ScaleType::ScaleToRelativeValue;
    platform::Vector3 from;
    platform::Vector3 to;

    bool IsEmpty() const override {
        if (duration == 0.0f) return true;
        // Kinds other than the relative one are playable even with both vectors at zero, provided
        // the duration is not 0.
        if (scaleType != ScaleType::ScaleToRelativeValue) return false;
        // Both ends must be close to zero: 0.1 on one axis gives a squared distance of 0.01, far
        // above kEqualEpsilon.
        return SameVector(from, platform::Vector3::zero()) && SameVector(to, platform::Vector3::zero());
    }

    static constexpr auto jsonFields = platform::json::concatFields(
        TweenerData::baseFields, platform::json::Fields{PJ_FIELD(curve1), PJ_FIELD(scaleType), PJ_FIELD(from), PJ_FIELD(to)});
};

}  // namespace tovanest
