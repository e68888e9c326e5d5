/*
 * Registers StoryCondition with the component registry, passing jsonFields as its field list.
 */
#include "ui/tutorial/StoryCondition.h"

#include "platform/scene/ComponentRegistry.h"

namespace tovanest {

void StoryCondition::registerType() {
    platform::ComponentRegistry::registerComponent<StoryCondition>("StoryCondition", jsonFields);
}

}  // namespace tovanest
