#pragma once

namespace platform {
class Runtime;
}

namespace tovanest {

// Registers every component type and asset kind of the platform layer, so templates and
// bundles can name them. Call once, before the runtime reads its first template.
void registerPlatformTypes();

// Starts the per-frame services a running game always has: the renderer, the UI's layout and
// drawing with its event system. Call once the runtime exists, before it runs.
void startPlatformServices(platform::Runtime& runtime);

}  // namespace tovanest
