#pragma once

#include <string>

#include "platform/json/Record.h"

namespace platform {

// A call a clip makes at a point of its timeline. Receivers (AnimationEventReceiver) get it with
// the clip's parameters and pick their handler by `functionName`.
struct AnimationEvent {
    float time = 0.0f;            // seconds into the clip
    std::string functionName;     // JSON "function"
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;

    bool operator==(const AnimationEvent&) const = default;

    static constexpr auto jsonFields =
        json::Fields{PJ_FIELD(time), json::Field{"function", [](auto& e) -> auto& { return e.functionName; }},
                   PJ_FIELD(stringParameter), PJ_FIELD(floatParameter), PJ_FIELD(intParameter)};
};

}  // namespace platform
