#pragma once

#include <optional>

#include "platform/scene/Bounds.h"

namespace platform {

class SceneObject;

// The local rectangle a collider takes by default on an object that shows a sprite.
class SpriteShape {
public:
    // The drawn rectangle (SpriteRenderer::localBounds) of the object's first sprite renderer
    // that has a sprite; nullopt when there is none.
    static std::optional<Bounds> localBounds(const SceneObject& object);
};

}  // namespace platform
