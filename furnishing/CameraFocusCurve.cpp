/*
 * Registers the camera's zoom timings and eases as a component with JSON fields.
 */
#include "furnishing/CameraFocusCurve.h"

#include "platform/scene/ComponentRegistry.h"

namespace tovanest {

void CameraFocusCurve::registerType() {
    platform::ComponentRegistry::registerComponent<CameraFocusCurve>("CameraFocusCurve", jsonFields);
}

}  // namespace tovanest
