/*
 * Answers point queries by walking the collider registry in id order and testing state, layer and
 * shape; a cast with a zero direction is the same query with its results wrapped as hits.
 */
#include "platform/physics2d/Physics2D.h"

#include "platform/device/Log.h"
#include "platform/physics2d/Collider.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

bool inMask(const Collider& c, int layerMask) {
    // Shifts the layer's bit down to bit 0: mask 0b101 accepts layers 0 and 2. The layer must lie
    // in 0 to 31 for the shift to be defined.
    return (static_cast<unsigned>(layerMask) >> static_cast<unsigned>(c.gameObject().layer())) & 1u;
}

}  // namespace

std::vector<Collider*> Physics2D::overlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider*> out;
    for (const auto& [id, collider] : Collider::all()) {
        (void)id;
        // The mask test precedes overlapPoint, which has to build the whole outline.
        if (collider->isQueryable() && inMask(*collider, layerMask) && collider->overlapPoint(point)) {
            out.push_back(collider);
        }
    }
    return out;
}

Collider* Physics2D::overlapPoint(Vector2 point, int layerMask) {
    // Where shapes overlap, the lowest instance id wins, whatever is drawn on top.
    for (const auto& [id, collider] : Collider::all()) {
        (void)id;
        if (collider->isQueryable() && inMask(*collider, layerMask) && collider->overlapPoint(point)) return collider;
    }
    return nullptr;
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    (void)distance;  // a point cast reaches nothing beyond its origin
    if (direction.x != 0.0f || direction.y != 0.0f) {
        Log::error("Physics2D.raycastAll: only point casts (a zero direction) are supported; nothing was cast");
        return {};
    }
    std::vector<RaycastHit2D> hits;
    for (Collider* c : overlapPointAll(origin, layerMask)) hits.push_back(RaycastHit2D{c, origin, 0.0f});
    return hits;
}

}  // namespace platform
