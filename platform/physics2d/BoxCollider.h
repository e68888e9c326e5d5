#pragma once

#include <vector>

#include "platform/physics2d/Collider.h"

namespace platform {

// A rectangle of `size` centred on `offset` in the object's local x/y plane.
//
// A new box is (1, 1). Sprites are not part of the engine yet; once sprite renderers exist, a
// box added to an object that shows a sprite takes the sprite's bounds instead (the same goes for
// PolygonCollider's default outline).
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    ~BoxCollider() override = default;

    // Registers the component type "BoxCollider" (template fields "size", "offset", "isTrigger").
    static void registerType();

    Vector2 size() const { return m_size; }
    void setSize(Vector2 size) { m_size = size; }

protected:
    std::vector<Vector2> localOutline() const override;

private:
    Vector2 m_size{1.0f, 1.0f};
};

}  // namespace platform
