#pragma once

#include <vector>

#include "platform/physics2d/Collider.h"

namespace platform {

// A polygon through local `points` (in order, closed), moved by `offset`. Concave outlines
// work (even-odd rule); an empty outline contains nothing. A new polygon is the unit square
// around the origin (see BoxCollider for the sprite default).
class PolygonCollider final : public Collider {
public:
    PolygonCollider();
    ~PolygonCollider() override = default;

    // Registers the component type "PolygonCollider" (template fields "points", "offset",
    // "isTrigger").
    static void registerType();

    const std::vector<Vector2>& points() const { return m_points; }
    void setPoints(std::vector<Vector2> points) { m_points = std::move(points); }

protected:
    std::vector<Vector2> localOutline() const override;

private:
    std::vector<Vector2> m_points;
};

}  // namespace platform
