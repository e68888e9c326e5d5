#pragma once

namespace tovanest {

// Registers every component type and asset kind of the platform layer, so templates and
// bundles can name them. Call once, before the runtime reads its first template.
void registerPlatformTypes();

}  // namespace tovanest
