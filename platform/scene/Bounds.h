#pragma once

#include "platform/json/Record.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Vector3.h"

namespace platform {

// An axis-aligned box given by its centre and half-size (extents).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    // Written to JSON as {"center": vector, "extents": vector}. Reading needs an object; a
    // missing or unreadable member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(center), PJ_FIELD(extents)};

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void setSize(Vector3 s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void setMin(Vector3 v) { setMinMax(v, max()); }
    constexpr void setMax(Vector3 v) { setMinMax(min(), v); }
    constexpr void setMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    // Grows the box to include the point (or the other box).
    constexpr void encapsulate(Vector3 point) { setMinMax(Vector3::min(min(), point), Vector3::max(max(), point)); }
    constexpr void encapsulate(const Bounds& other) {
        encapsulate(other.center - other.extents);
        encapsulate(other.center + other.extents);
    }
    // Grows the size by amount on every axis (half of it on each side).
    constexpr void expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void expand(Vector3 amount) { extents += amount * 0.5f; }

    // Faces inclusive.
    constexpr bool contains(Vector3 p) const {
        Vector3 mn = min();
        Vector3 mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Touching faces intersect.
    constexpr bool intersects(const Bounds& other) const {
        Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    constexpr Vector3 closestPoint(Vector3 p) const {
        Vector3 mn = min();
        Vector3 mx = max();
        return {Mathf::clamp(p.x, mn.x, mx.x), Mathf::clamp(p.y, mn.y, mx.y), Mathf::clamp(p.z, mn.z, mx.z)};
    }
    constexpr float sqrDistance(Vector3 p) const { return (closestPoint(p) - p).sqrMagnitude(); }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace platform
