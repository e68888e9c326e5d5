#pragma once

#include <vector>

#include "platform/physics2d/Collider.h"
#include "platform/physics2d/GivenValue.h"

namespace platform {

// A polygon through local `points` (in order, closed), moved by `offset`. Concave outlines
// work (even-odd rule); an empty outline contains nothing. A new polygon is the unit square
// around the origin. When it comes to life (awake) without points having been given (by code, a
// template field or the copied collider), it takes the corners of the drawn rectangle of a
// sprite renderer with a sprite on the same object, counter-clockwise from the bottom left.
class PolygonCollider final : public Collider {
public:
    PolygonCollider();
    ~PolygonCollider() override = default;

    // Registers the component type "PolygonCollider" (template fields "points", "offset",
    // "isTrigger").
    static void registerType();

    const std::vector<Vector2>& points() const { return m_points.value; }
    void setPoints(std::vector<Vector2> points) { m_points.set(std::move(points)); }

    void awake() override;

protected:
    std::vector<Vector2> localOutline() const override;

private:
    GivenValue<std::vector<Vector2>> m_points;
};

}  // namespace platform
