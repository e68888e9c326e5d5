/*
 * Finds the rectangle that box and polygon colliders take in awake, passing over renderers that
 * have no sprite.
 */
#include "platform/physics2d/SpriteShape.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace platform {

std::optional<Bounds> SpriteShape::localBounds(const SceneObject& object) {
    for (const SpriteRenderer* renderer : object.getComponents<SpriteRenderer>())
        if (renderer->sprite() != nullptr) return renderer->localBounds();
    return std::nullopt;
}

}  // namespace platform
