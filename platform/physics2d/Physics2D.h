#pragma once

#include <limits>
#include <vector>

#include "platform/physics2d/RaycastHit2D.h"
#include "platform/scene/Vector2.h"

namespace platform {

class Collider;

// Point queries over the 2D colliders. A collider takes part when it is enabled, its object is
// active in the scene, and the object's layer is in the layer mask. Results come in collider
// creation order. Returned colliders are not owned.
class Physics2D {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;

    // With a zero direction: every collider whose shape contains `origin` (edges included), each
    // hit at `origin` with distance 0. Casting along a non-zero direction is not supported: it
    // logs an error and returns no hit.
    static std::vector<RaycastHit2D> raycastAll(Vector2 origin, Vector2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                int layerMask = kDefaultRaycastLayers);
    // The first collider containing the point, or nullptr.
    static Collider* overlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider*> overlapPointAll(Vector2 point, int layerMask = kDefaultRaycastLayers);
};

}  // namespace platform
