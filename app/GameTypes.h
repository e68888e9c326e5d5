#pragma once

namespace tovanest {

// Registers every component type and asset kind of the game, so scenes, templates and bundles
// can name them, and fills in the new screen states the folders below the screens ask for. Call
// once, before the runtime reads its first scene.
void registerGameTypes();

}  // namespace tovanest
