/*
 * Four-component arithmetic in the same by-value style as Vector3, with the same normalizing
 * cutoff. w is an ordinary component throughout: it counts in lengths, dot products, interpolation
 * and equality, and gets no special treatment as a homogeneous coordinate. The conversions to and
 * from the smaller vectors are implicit, so a Vector4 passed where a Vector3 or Vector2 is
 * expected loses its last components without a cast.
 */
#pragma once

#include <cmath>

#include "platform/json/Record.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace platform {

// A 4D vector of floats (homogeneous points, packed parameters).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Written to JSON as {"x", "y", "z", "w"}. Reading needs an object; a missing or unreadable
    // member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(x), PJ_FIELD(y), PJ_FIELD(z), PJ_FIELD(w)};

    constexpr Vector4() = default;
    // w defaults to 0, so a homogeneous point that needs w = 1 has to pass it explicitly.
    constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // Widening from 2D/3D fills the missing components with 0; narrowing drops them.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // w is dropped, not divided out: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Divide by w
    // first where a perspective divide is wanted.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr void set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
    // Indexes 0 to 2 are x, y and z; every other index gives w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Includes w: (1, 2, 2, 4) gives 1 + 4 + 4 + 16 = 25, so its magnitude is 5.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float m = magnitude();
        // The length includes w, so (1, 2, 2, 4) becomes (0.2, 0.4, 0.4, 0.8). At or below the
        // cutoff, or with a NaN length, all four components come back as 0.
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    void normalize() { *this = normalized(); }

    static constexpr float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static constexpr Vector4 scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static constexpr Vector4 lerp(Vector4 a, Vector4 b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }
    // w is blended like the rest: from 1 to 3 at t = 0.25 it is 1.5. At t = 1 the sum a + (b - a)
    // can differ from b by rounding.
    static constexpr Vector4 lerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Picks per component, so the result can mix values from both inputs.
    static constexpr Vector4 min(Vector4 a, Vector4 b) {
        return {Mathf::min(a.x, b.x), Mathf::min(a.y, b.y), Mathf::min(a.z, b.z), Mathf::min(a.w, b.w)};
    }
    static constexpr Vector4 max(Vector4 a, Vector4 b) {
        return {Mathf::max(a.x, b.x), Mathf::max(a.y, b.y), Mathf::max(a.z, b.z), Mathf::max(a.w, b.w)};
    }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    // d has to be non-zero; normalized checks the length before it divides.
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }

    // Equal when the squared distance is below 1e-10 (a float tolerance, not exact equality).
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
};

}  // namespace platform
