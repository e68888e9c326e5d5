/*
 * Keeps a registry of live colliders and answers whether a world point lies in one of them.
 * Constructor and destructor add and remove the entry, so queries can walk the registry without
 * owning anything. The subclass supplies a local outline, worldOutline moves it through the
 * object's transform, and polygonContains tests the point against the result.
 */
#include "platform/physics2d/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

std::map<int32_t, Collider*>& registry() {
    static auto* colliders = new std::map<int32_t, Collider*>();  // never freed: outlives every collider
    return *colliders;
}

// Distance from p to the segment a-b.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // t places the nearest point along the segment, 0 at a and 1 at b; a zero-length segment takes
    // 0 instead of dividing by zero.
    double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = ax + t * dx - px;
    const double cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

Collider::Collider() { registry()[instanceId()] = this; }

Collider::~Collider() { registry().erase(instanceId()); }

const std::map<int32_t, Collider*>& Collider::all() { return registry(); }

bool Collider::isQueryable() const {
    // isAttached comes first, so gameObject() is not reached for a detached collider.
    return isAttached() && !isDestroyed() && !gameObject().isDestroyed() && isActiveAndEnabled();
}

std::vector<Vector2> Collider::worldOutline() const {
    std::vector<Vector2> outline = localOutline();
    if (!isAttached()) return outline;
    const Transform& t = transform();
    for (Vector2& p : outline) {
        const Vector3 w = t.transformPoint(Vector3(p.x, p.y, 0.0f));
        p = Vector2(w.x, w.y);
    }
    return outline;
}

bool Collider::overlapPoint(Vector2 point) const {
    return isQueryable() && detail::polygonContains(worldOutline(), point);
}

bool detail::polygonContains(const std::vector<Vector2>& polygon, Vector2 p) {
    if (polygon.empty()) return false;
    const double px = p.x;
    const double py = p.y;
    // The tolerance scales with the shape's size, so edges count as inside at any scale.
    double extent = 0.0;
    for (const Vector2& v : polygon) extent = std::max({extent, std::fabs(double(v.x)), std::fabs(double(v.y))});
    // A largest coordinate of 500 gives 0.005; anything up to 1 gives 0.00001.
    const double tolerance = 1e-5 * std::max(1.0, extent);
    const size_t n = polygon.size();
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ax = polygon[j].x, ay = polygon[j].y;
        const double bx = polygon[i].x, by = polygon[i].y;
        if (segmentDistance(px, py, ax, ay, bx, by) <= tolerance) return true;
        // An edge counts only when exactly one end lies above the point's height, so horizontal
        // edges never reach the division, and a vertex shared by two edges is not counted twice
        // when the outline passes through it.
        if ((ay > py) != (by > py)) {
            const double x = ax + (py - ay) * (bx - ax) / (by - ay);
            if (px < x) inside = !inside;
        }
    }
    return inside;
}

}  // namespace platform
