#include "home/DebugSwitch.h"

#include "platform/scene/ComponentRegistry.h"

namespace tovanest {

platform::Ref<DebugSwitch> DebugSwitch::Instance;

DebugSwitch::DebugSwitch() {
    if (Instance == nullptr) Instance = platform::Ref<DebugSwitch>(this);
}

void DebugSwitch::registerType() { platform::ComponentRegistry::registerComponent<DebugSwitch>("DebugSwitch"); }

}  // namespace tovanest
