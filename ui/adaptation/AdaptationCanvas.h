#pragma once

#include "platform/scene/Ref.h"
#include "ui/adaptation/AdaptationBase.h"

namespace platform {
class CanvasScaler;
}

namespace tovanest {

// Makes a UI canvas scale with the screen against the reference 1080 × 1920: it matches the
// height on screens at least as wide as the reference (match weight 1) and the width on narrower
// ones (0).
class AdaptationCanvas : public AdaptationBase {
public:
    // Registers "AdaptationCanvas".
    static void registerType();

    platform::Ref<platform::CanvasScaler> canvas;

protected:
    // Takes the canvas scaler of its object and sets it to scale with the screen size against the
    // reference resolution.
    void DoAwake() override;
    void OnScreenChange() override;
};

}  // namespace tovanest
