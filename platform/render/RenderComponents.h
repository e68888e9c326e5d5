#pragma once

namespace platform {

// Registers the component types of this library with the component registry, so templates can
// hold them: Camera, SpriteRenderer, SortingGroup, SpriteMask. Call once at start-up; calling
// again is harmless.
void registerRenderComponents();

}  // namespace platform
