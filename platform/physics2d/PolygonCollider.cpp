/*
 * Holds a polygon's local points, settled once in awake from the given value or the sprite's
 * corners, and hands them, shifted by the offset, to Collider's world outline and point test.
 */
#include "platform/physics2d/PolygonCollider.h"


#include "platform/json/Record.h"
#include "platform/physics2d/SpriteShape.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

// Fills only the value; given stays false, so awake can still replace this square with the
// sprite's corners.
PolygonCollider::PolygonCollider()
    : m_points{{Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)}} {}

void PolygonCollider::registerType() {
    ComponentRegistry::registerComponent<PolygonCollider>(
        "PolygonCollider",
        json::Fields{json::Field{"points", [](auto& c) -> auto& { return c.m_points; }},
                   json::Field{"offset", [](auto& c) -> auto& { return c.m_offset; }},
                   json::Field{"isTrigger", [](auto& c) -> auto& { return c.m_isTrigger; }}});
}

void PolygonCollider::awake() {
    if (m_points.given) return;
    if (const auto bounds = SpriteShape::localBounds(gameObject())) {
        const Vector3 lo = bounds->min(), hi = bounds->max();
        // The corners already carry the sprite's position, so the offset is left alone and shifts
        // them further if it was set.
        m_points.set({Vector2(lo.x, lo.y), Vector2(hi.x, lo.y), Vector2(hi.x, hi.y), Vector2(lo.x, hi.y)});
    } else {
        m_points.given = true;  // the unit square from now on
    }
}

std::vector<Vector2> PolygonCollider::localOutline() const {
    std::vector<Vector2> out = m_points.value;
    for (Vector2& p : out) p = p + m_offset;
    return out;
}

}  // namespace platform
