/*
 * Small value-type vector arithmetic: operations take and return vectors by value, and the named
 * ones build on sqrMagnitude, dot and the friend operators further down. Functions that divide by
 * a vector's length compare that length with a limit first, whereas operator/ divides by whatever
 * it is given. Those that need a square root or arccosine are plain static or member functions,
 * while most of the remaining arithmetic is constexpr.
 */
#pragma once

#include <cmath>

#include "platform/json/Record.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Vector2.h"

namespace platform {

// A 3D vector of floats (positions, scales, Euler angles in degrees).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Written to JSON as {"x", "y", "z"}. Reading needs an object; a missing or unreadable
    // member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(x), PJ_FIELD(y), PJ_FIELD(z)};

    constexpr Vector3() = default;
    // z may be left out, so Vector3(2, 3) lies in the plane z = 0.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // A 2D vector widens with z = 0, and a 3D vector narrows by dropping z, both implicitly.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
    // Index 0 is x and 1 is y; every other index, not just 2, gives z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Cheaper than magnitude for comparing lengths, as it needs no root: (3, 4, 0) gives 25 here
    // and 5 there.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The unit vector in this direction; zero for (nearly) zero vectors.
    Vector3 normalized() const {
        float m = magnitude();
        // (0, 3, 4) has m = 5 and becomes (0, 0.6, 0.8). A NaN length fails the comparison too, so
        // it also gives zero.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    // The length afterwards is 1 or, for a vector at or below the cutoff, 0.
    void normalize() { *this = normalized(); }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: cross(right(), up()) is (0, 0, 1), and swapping them
    // gives (0, 0, -1). Parallel inputs give zero.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }
    // With t outside 0 to 1 this extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
    static constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Works on each component separately, so the result may equal neither input: (1, 5, 0) and (2,
    // 3, 0) give (1, 3, 0).
    static constexpr Vector3 min(Vector3 a, Vector3 b) {
        return {Mathf::min(a.x, b.x), Mathf::min(a.y, b.y), Mathf::min(a.z, b.z)};
    }
    static constexpr Vector3 max(Vector3 a, Vector3 b) {
        return {Mathf::max(a.x, b.x), Mathf::max(a.y, b.y), Mathf::max(a.z, b.z)};
    }
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 d = target - current;
        float dist = d.magnitude();
        // Returning target itself lands on it exactly, with no overshoot or rounding. The zero
        // test matters for a negative maxDistanceDelta, where the first test fails and the step
        // below would divide zero by zero.
        if (dist <= maxDistanceDelta || dist == 0.0f) return target;
        // From (0, 0, 0) towards (3, 4, 0) with a step of 2, dist is 5 and the result is (1.2,
        // 1.6, 0).
        return current + d / dist * maxDistanceDelta;
    }
    static Vector3 clampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Squares are compared so that the root is taken only when v is too long; sq is then above
        // zero, so the division is defined. (6, 8, 0) limited to 5 becomes (3, 4, 0).
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    static Vector3 project(Vector3 v, Vector3 onNormal) {
        float sq = onNormal.sqrMagnitude();
        // Avoids dividing by a vanishing sq; projectOnPlane then returns v unchanged.
        if (sq < Mathf::epsilon) return zero();
        // Dividing by sq means onNormal need not have unit length: (3, 4, 0) onto (2, 0, 0) is 6 /
        // 4 times the normal, or (3, 0, 0).
        return onNormal * (dot(v, onNormal) / sq);
    }
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }
    // Expects a unit normal, as nothing here divides by its length. (1, -1, 0) off (0, 1, 0) has a
    // dot of -1 and gives (1, 1, 0).
    static constexpr Vector3 reflect(Vector3 direction, Vector3 normal) {
        return direction - normal * (2.0f * dot(normal, direction));
    }
    // The unsigned angle between two directions in degrees (0 when either is zero).
    static float angle(Vector3 from, Vector3 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine slightly past 1 or -1, where acos returns NaN, hence the
        // clamp.
        return std::acos(Mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::rad2Deg;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    constexpr Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }

    // Equal when the squared distance is below 1e-10 (a float tolerance, not exact equality).
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        // An offset of 5e-6 on one axis squares to 2.5e-11 and counts as equal; 2e-5 gives 4e-10
        // and does not. Equality is therefore not transitive, and a vector holding NaN is not even
        // equal to itself.
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < 1e-10f;
    }
};

}  // namespace platform
