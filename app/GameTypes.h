#pragma once

namespace tovanest {

// Registers every component type and asset kind of the game, so scenes, templates and bundles
// can name them. Call once, before the runtime reads its first scene.
void registerGameTypes();

}  // namespace tovanest
