#pragma once

#include "platform/scene/Ref.h"
#include "ui/adaptation/AdaptationBase.h"

namespace platform {
class Camera;
}

namespace tovanest {

// Fits an orthographic camera so that world units are pixels of the reference screen: it always
// sees at least 1080 × 1920, and more width or more height on screens of another shape
// (orthographic size 960, or 1080 / aspect / 2 on screens narrower than the reference).
class AdaptationCamera : public AdaptationBase {
public:
    // Registers "AdaptationCamera".
    static void registerType();

    platform::Ref<platform::Camera> camera;

protected:
    void DoAwake() override;
    void OnScreenChange() override;
};

}  // namespace tovanest
