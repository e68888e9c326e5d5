/*
 * Holds the start and end alpha of a fade and tells whether it has anything to play.
 */
#pragma once


#include "ui/animation/TweenerData.h"

namespace tovanest {

// The alpha channel of a step (0..1).
class TweenerData_Alpha : public TweenerData {
public:
    float from = 0.0f;
    float to = 0.0f;

    // A fade from 0 to 1 is not empty.
    bool IsEmpty() const override { return duration == 0.0f || (from == 0.0f && to == 0.0f); }

    static constexpr auto jsonFields =
        platform::json::concatFields(TweenerData::baseFields, platform::json::Fields{PJ_FIELD(from), PJ_FIELD(to)});
};

}  // namespace tovanest
