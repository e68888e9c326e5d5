#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/json/Record.h"
#include "platform/scene/Component.h"

namespace tovanest {

// On the home-screen camera: how long the building focus zooms in and back, and with which ease.
class CameraFocusCurve : public platform::Component {
public:
    // Registers "CameraFocusCurve".
    static void registerType();

    float focusDuration = 0.5f;
    platform::AnimationCurve focusCurve = platform::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    float backDuration = 0.5f;
    platform::AnimationCurve backCurve = platform::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(focusDuration), PJ_FIELD(focusCurve),
                                                              PJ_FIELD(backDuration), PJ_FIELD(backCurve)};
};

}  // namespace tovanest
