/*
 * Makes the empty marker component known to the component registry by name.
 */
#include "ui/windows/UILayerCheck.h"

#include "platform/scene/ComponentRegistry.h"

namespace tovanest {

void UILayerCheck::registerType() { platform::ComponentRegistry::registerComponent<UILayerCheck>("UILayerCheck"); }

}  // namespace tovanest
