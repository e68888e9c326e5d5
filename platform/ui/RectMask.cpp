/*
 * Registers the clipping component and makes sure its object has a rect to clip to.
 */
#include "platform/ui/RectMask.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace platform {

void RectMask::registerType() { ComponentRegistry::registerComponent<RectMask>("RectMask"); }

void RectMask::awake() { transform().makeRect(); }

}  // namespace platform
