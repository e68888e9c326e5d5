#pragma once

#include "platform/json/Record.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace platform {

// An axis-aligned rectangle: position (x, y) is its minimum corner, width and height its extent
// (either may be negative, then min and max swap roles in the xMin/xMax getters).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Written to JSON as {"x", "y", "width", "height"}. Reading needs an object; a missing or
    // unreadable member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(x), PJ_FIELD(y), PJ_FIELD(width), PJ_FIELD(height)};

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect minMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr float xMin() const { return Mathf::min(x, x + width); }
    constexpr float xMax() const { return Mathf::max(x, x + width); }
    constexpr float yMin() const { return Mathf::min(y, y + height); }
    constexpr float yMax() const { return Mathf::max(y, y + height); }

    constexpr void set(float x_, float y_, float width_, float height_) {
        x = x_; y = y_; width = width_; height = height_;
    }
    constexpr void setPosition(Vector2 p) { x = p.x; y = p.y; }
    constexpr void setSize(Vector2 s) { width = s.x; height = s.y; }
    // Moves the rectangle, keeping its size.
    constexpr void setCenter(Vector2 c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
    // The edge setters move one edge and keep the opposite one.
    constexpr void setXMin(float v) { float old = xMax(); x = v; width = old - x; }
    constexpr void setXMax(float v) { width = v - x; }
    constexpr void setYMin(float v) { float old = yMax(); y = v; height = old - y; }
    constexpr void setYMax(float v) { height = v - y; }
    constexpr void setMin(Vector2 v) { setXMin(v.x); setYMin(v.y); }
    constexpr void setMax(Vector2 v) { setXMax(v.x); setYMax(v.y); }

    // Min edges inclusive, max edges exclusive. With allowInverse a negative width or height
    // counts as its mirror image.
    constexpr bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool contains(Vector3 p, bool allowInverse = false) const {
        if (!allowInverse) return contains(Vector2(p.x, p.y));
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the interiors intersect (touching edges do not overlap).
    constexpr bool overlaps(const Rect& other) const {
        return other.x + other.width > x && other.x < x + width && other.y + other.height > y &&
               other.y < y + height;
    }
    constexpr bool overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return overlaps(other);
        return minMaxRect(xMin(), yMin(), xMax(), yMax())
            .overlaps(minMaxRect(other.xMin(), other.yMin(), other.xMax(), other.yMax()));
    }

    // Normalised coordinates (0..1 inside) to a point, and back (clamped to 0..1).
    constexpr Vector2 normalizedToPoint(Vector2 n) const {
        return {Mathf::lerp(x, x + width, n.x), Mathf::lerp(y, y + height, n.y)};
    }
    constexpr Vector2 pointToNormalized(Vector2 p) const {
        return {Mathf::inverseLerp(x, x + width, p.x), Mathf::inverseLerp(y, y + height, p.y)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace platform
