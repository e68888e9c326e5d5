/*
 * A small value type whose arithmetic works component by component; rect transforms use it for
 * anchors, pivots and sizes. The operators return new vectors, and the compound assignments are
 * built on them. Length-based functions start from the squared length and guard their divisions
 * against zero lengths.
 */
#pragma once

#include <cmath>

#include "platform/json/Record.h"
#include "platform/scene/Mathf.h"

namespace platform {

// A 2D vector of floats (positions, sizes, directions in the plane).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Written to JSON as {"x", "y"}. Reading needs an object; a missing or unreadable
    // member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(x), PJ_FIELD(y)};

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr void set(float x_, float y_) { x = x_; y = y_; }
    // Index 0 gives x and every other index gives y; there is no range check.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The unit vector in this direction; zero for (nearly) zero vectors.
    Vector2 normalized() const {
        float m = magnitude();
        // The threshold avoids dividing by a length close to 0. (3, 4) has length 5 and gives
        // (0.6, 0.8).
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void normalize() { *this = normalized(); }

    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 lerp(Vector2 a, Vector2 b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }
    // A t outside 0 to 1 extrapolates: from 2 to 6 with t 1.5 gives 8.
    static constexpr Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 min(Vector2 a, Vector2 b) { return {Mathf::min(a.x, b.x), Mathf::min(a.y, b.y)}; }
    static constexpr Vector2 max(Vector2 a, Vector2 b) { return {Mathf::max(a.x, b.x), Mathf::max(a.y, b.y)}; }
    static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 d = target - current;
        float dist = d.magnitude();
        // Returning the target itself prevents overshooting and keeps a zero distance away from
        // the division below. From (0, 0) to (3, 4) with a step of 2, the distance is 5 and the
        // result (1.2, 1.6).
        if (dist <= maxDistanceDelta || dist == 0.0f) return target;
        return current + d / dist * maxDistanceDelta;
    }
    static Vector2 clampMagnitude(Vector2 v, float maxLength) {
        // Comparing squares means the root is taken only when the vector must shrink: (3, 4)
        // limited to 2.5 gives (1.5, 2).
        float sq = v.sqrMagnitude();
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // The unsigned angle between two directions in degrees (0 when either is zero).
    static float angle(Vector2 from, Vector2 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine slightly beyond 1 or -1, where acos() gives NaN, hence the
        // clamp.
        return std::acos(Mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::rad2Deg;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    // Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15).
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }

    // Equal when the squared distance is below 1e-10 (a float tolerance, not exact equality).
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy < 1e-10f;
    }
};

}  // namespace platform
