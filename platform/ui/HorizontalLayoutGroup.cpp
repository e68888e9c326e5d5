/*
 * Registers the row layout group with the component registry, using the inherited field list.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void HorizontalLayoutGroup::registerType() { ComponentRegistry::registerComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup", groupFields()); }

}  // namespace platform
