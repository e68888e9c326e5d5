#include "platform/physics2d/BoxCollider.h"

#include <tuple>

#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void BoxCollider::registerType() {
    ComponentRegistry::registerComponent<BoxCollider>(
        "BoxCollider", std::tuple{json::Field{"size", [](auto& c) -> auto& { return c.m_size; }},
                                  json::Field{"offset", [](auto& c) -> auto& { return c.m_offset; }},
                                  json::Field{"isTrigger", [](auto& c) -> auto& { return c.m_isTrigger; }}});
}

std::vector<Vector2> BoxCollider::localOutline() const {
    const Vector2 h = m_size * 0.5f;
    return {m_offset + Vector2(-h.x, -h.y), m_offset + Vector2(h.x, -h.y), m_offset + Vector2(h.x, h.y),
            m_offset + Vector2(-h.x, h.y)};
}

}  // namespace platform
