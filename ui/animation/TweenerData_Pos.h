#pragma once


#include "ui/animation/TweenerData.h"

namespace tovanest {

// The position channel of a step.
class TweenerData_Pos : public TweenerData {
public:
    // AutoScreen mirrors an offset on any axis where the offset point would land within 5 pixels
    // of a screen edge.
    enum class PosMode { Default = 0, AutoScreen = 1 };
    enum class MoveType {
        MoveToRelativePos = 0,
        MoveToTarget = 1,
        MoveToShake = 2,
        MoveToPunch = 3,
        MoveToXYZ = 4,
        MoveToXYZTarget = 5,
        MoveToCircle = 6,
    };

    bool useCurve = false;  // a curved path (relative and target moves only)
    PosMode mode = PosMode::Default;
    // Ease of the Y part of the XYZ moves (`curve` eases their X part).
    platform::AnimationCurve curve1 = platform::AnimationCurve::defaultEase();
    MoveType posType = MoveType::MoveToRelativePos;
    platform::Vector3 from;
    platform::Vector3 to;
    platform::Vector3 curveMoves;

    bool IsEmpty() const override {
        if (duration == 0.0f) return true;
        if (posType != MoveType::MoveToRelativePos) return false;
        return SameVector(from, platform::Vector3::zero()) && SameVector(to, platform::Vector3::zero());
    }

    static constexpr auto jsonFields =
        platform::json::concatFields(TweenerData::baseFields,
                       platform::json::Fields{PJ_FIELD(useCurve), PJ_FIELD(mode), PJ_FIELD(curve1), PJ_FIELD(posType),
                                  PJ_FIELD(from), PJ_FIELD(to), PJ_FIELD(curveMoves)});
};

}  // namespace tovanest
