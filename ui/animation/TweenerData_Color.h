#pragma once


#include "ui/animation/TweenerData.h"

namespace tovanest {

// The colour channel of a step.
class TweenerData_Color : public TweenerData {
public:
    platform::Color from = platform::Color::white();
    platform::Color to = platform::Color::white();
    // The colour goes to the material of each renderer and graphic instead of their own colour.
    bool hdr = false;

    bool IsEmpty() const override {
        return duration == 0.0f ||
               (SameColor(from, platform::Color::white()) && SameColor(to, platform::Color::white()));
    }

    static constexpr auto jsonFields =
        platform::json::concatFields(TweenerData::baseFields, platform::json::Fields{PJ_FIELD(from), PJ_FIELD(to), PJ_FIELD(hdr)});
};

}  // namespace tovanest
