#include "platform/physics2d/PolygonCollider.h"

#include <tuple>

#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

PolygonCollider::PolygonCollider()
    : m_points{Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)} {}

void PolygonCollider::registerType() {
    ComponentRegistry::registerComponent<PolygonCollider>(
        "PolygonCollider",
        std::tuple{json::Field{"points", [](auto& c) -> auto& { return c.m_points; }},
                   json::Field{"offset", [](auto& c) -> auto& { return c.m_offset; }},
                   json::Field{"isTrigger", [](auto& c) -> auto& { return c.m_isTrigger; }}});
}

std::vector<Vector2> PolygonCollider::localOutline() const {
    std::vector<Vector2> out = m_points;
    for (Vector2& p : out) p = p + m_offset;
    return out;
}

}  // namespace platform
