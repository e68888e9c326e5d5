/*
 * Settles a box's size once in awake, from the given value or the sprite's rectangle, and turns
 * size and offset into the four local corners that Collider's world outline and point test work
 * on.
 */
#include "platform/physics2d/BoxCollider.h"


#include "platform/json/Record.h"
#include "platform/physics2d/SpriteShape.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void BoxCollider::registerType() {
    ComponentRegistry::registerComponent<BoxCollider>(
        "BoxCollider", json::Fields{json::Field{"size", [](auto& c) -> auto& { return c.m_size; }},
                                  json::Field{"offset", [](auto& c) -> auto& { return c.m_offset; }},
                                  json::Field{"isTrigger", [](auto& c) -> auto& { return c.m_isTrigger; }}});
}

void BoxCollider::awake() {
    if (m_size.given) return;
    if (const auto bounds = SpriteShape::localBounds(gameObject())) {
        const Vector3 size = bounds->size(), center = bounds->center;
        m_size.set(Vector2(size.x, size.y));
        // An offset of exactly (0, 0) counts as unset, so one explicitly set to zero also moves to
        // the sprite's centre.
        if (m_offset == Vector2(0.0f, 0.0f)) m_offset = Vector2(center.x, center.y);
    } else {
        m_size.given = true;  // (1, 1) from now on, whatever is added later
    }
}

std::vector<Vector2> BoxCollider::localOutline() const {
    // With size (2, 4) and offset (1, 0), h is (1, 2) and the corners run (0, -2), (2, -2), (2,
    // 2), (0, 2).
    const Vector2 h = m_size.value * 0.5f;
    return {m_offset + Vector2(-h.x, -h.y), m_offset + Vector2(h.x, -h.y), m_offset + Vector2(h.x, h.y),
            m_offset + Vector2(-h.x, h.y)};
}

}  // namespace platform
