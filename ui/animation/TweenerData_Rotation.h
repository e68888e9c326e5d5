/*
 * Describes a rotation tween by its kind and two vectors, and tells whether it has anything to
 * play.
 */
#pragma once


#include "ui/animation/TweenerData.h"

namespace tovanest {

// The rotation channel of a step (Euler angles in degrees).
class TweenerData_Rotation : public TweenerData {
public:
    enum class RotateType {
        RotateToRelativeValue = 0,
        RotateToTarget = 1,
        RotateToShake = 2,
        RotateToPunch = 3,
        RotateToAbsoluteValue = 4,
        RotateToTargetNear = 5,
        RotateToTargetPosition = 6,
    };

    RotateType rotateType = RotateType::RotateToRelativeValue;
    platform::Vector3 from;
    platform::Vector3 to;

    bool IsEmpty() const override {
        if (duration == 0.0f) return true;
        // The vectors decide only for the relative kind; the others count as playable with any
        // non-zero duration. A relative turn from (0,0,0) to (0,0,90) is not empty, as one end
        // differs from zero.
        if (rotateType != RotateType::RotateToRelativeValue) return false;
        return SameVector(from, platform::Vector3::zero()) && SameVector(to, platform::Vector3::zero());
    }

    static constexpr auto jsonFields =
        platform::json::concatFields(TweenerData::baseFields, platform::json::Fields{PJ_FIELD(rotateType), PJ_FIELD(from), PJ_FIELD(to)});
};

}  // namespace tovanest
