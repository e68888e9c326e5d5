#pragma once

#include "platform/json/Record.h"
#include "platform/scene/Ref.h"
#include "ui/adaptation/AdaptationBase.h"

namespace platform {
class Camera;
}

namespace tovanest {

// Fits the board camera in board cells: it shows at least `widthCount` cells across and
// `heightCount` cells of height (orthographic size = half the larger of the two heights).
class AdaptationMatchCamera : public AdaptationBase {
public:
    // Registers "AdaptationMatchCamera" with the fields widthCount and heightCount.
    static void registerType();

    platform::Ref<platform::Camera> camera;
    float widthCount = 9.4f;
    float heightCount = 19.0f;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(widthCount), PJ_FIELD(heightCount)};

protected:
    void DoAwake() override;
    void OnScreenChange() override;
};

}  // namespace tovanest
