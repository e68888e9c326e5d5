#pragma once

#include <vector>

#include "platform/physics2d/Collider.h"
#include "platform/physics2d/GivenValue.h"

namespace platform {

// A rectangle of `size` centred on `offset` in the object's local x/y plane.
//
// A new box is (1, 1). When it comes to life (awake) without a size having been given (by code,
// a template field or the copied collider), it takes the drawn rectangle of a sprite renderer
// with a sprite on the same object: that size, and its centre as the offset unless an offset
// was set. Without such a renderer it stays (1, 1).
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    ~BoxCollider() override = default;

    // Registers the component type "BoxCollider" (template fields "size", "offset", "isTrigger").
    static void registerType();

    Vector2 size() const { return m_size.value; }
    void setSize(Vector2 size) { m_size.set(size); }

    void awake() override;

protected:
    std::vector<Vector2> localOutline() const override;

private:
    GivenValue<Vector2> m_size{Vector2(1.0f, 1.0f)};
};

}  // namespace platform
