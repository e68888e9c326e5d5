/*
 * Derives the object's scale from a stored own scale and the aspect, so applying the rule again
 * does not compound.
 */
#include "ui/adaptation/AdaptationScale.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

void AdaptationScale::registerType() {
    platform::ComponentRegistry::registerComponent<AdaptationScale>("AdaptationScale");
}

// Read before the base first applies the rule, while the scale is still unadapted.
void AdaptationScale::DoAwake() { defaultScale = transform().localScale(); }

void AdaptationScale::SetDefaultScale(platform::Vector3 scale, float max, float min) {
    defaultScale = scale;
    if (max > 0.0f) maxAspect = max;
    if (min > 0.0f) minAspect = min;
    OnScreenChange();
}

void AdaptationScale::OnScreenChange() {
    const float aspect = ScreenAdaption::Instance().Aspect;
    if (aspect > maxAspect) {
        // With maxAspect 0.6 and aspect 0.75 the own scale is multiplied by 1.25.
        transform().setLocalScale(defaultScale / maxAspect * aspect);
    } else if (aspect < minAspect) {
        // With minAspect 0.5 and aspect 0.4 the factor is again 1.25.
        transform().setLocalScale(minAspect * defaultScale / aspect);
    } else {
        transform().setLocalScale(defaultScale);
    }
}

}  // namespace tovanest
