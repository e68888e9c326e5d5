/*
 * Sets the orthographic size from the screen's aspect; without a camera on the object the rule
 * does nothing.
 */
#include "ui/adaptation/AdaptationCamera.h"

#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

void AdaptationCamera::registerType() {
    platform::ComponentRegistry::registerComponent<AdaptationCamera>("AdaptationCamera");
}

void AdaptationCamera::DoAwake() { camera = getComponent<platform::Camera>(); }

void AdaptationCamera::OnScreenChange() {
    platform::Camera* target = camera.get();
    if (!target) return;
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    const float aspect = screen.Aspect;
    // The size is half the visible height. At aspect 0.45 it is 1080 / 0.45 / 2 = 1200, so the
    // view is 1080 × 2400.
    target->setOrthographicSize(aspect >= screen.DefaultAspect ? screen.GameHeight / 2.0f
                                                               : screen.GameWidth / aspect / 2.0f);
}

}  // namespace tovanest
