/*
 * Registers the column group for templates, with the field table it gets from groupFields.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void VerticalLayoutGroup::registerType() { ComponentRegistry::registerComponent<VerticalLayoutGroup>("VerticalLayoutGroup", groupFields()); }

}  // namespace platform
