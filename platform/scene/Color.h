/*
 * Holds a colour as four floats and does its arithmetic channel by channel, alpha included. The
 * channels are never clamped here; only the parameter of lerp is. Sums, products and extrapolated
 * blends can therefore leave 0..1 and stay there until a conversion such as the one to Color32
 * clamps them.
 */
#pragma once

#include "platform/json/Record.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Vector4.h"

namespace platform {

// A colour of float channels, nominally 0..1 (values outside are kept; HDR-like maths may use them).
struct Color {
    // The default is transparent black with alpha 0, while the constructor taking three channels
    // gives an opaque colour.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Written to JSON as {"r", "g", "b", "a"}. Reading needs an object; a missing or unreadable
    // member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(r), PJ_FIELD(g), PJ_FIELD(b), PJ_FIELD(a)};

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not plain red plus green: green is about 0.922 and blue about 0.016, so this does not equal
    // Color(1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Any index other than 0, 1 or 2, even a negative one, selects alpha.
    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Perceived brightness.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha takes no part.
    constexpr float maxColorComponent() const { return Mathf::max(Mathf::max(r, g), b); }

    static constexpr Color lerp(Color x, Color y, float t) { return lerpUnclamped(x, y, Mathf::clamp01(t)); }
    // A t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 with t = 1.5 gives 0.2 + 0.4
    // * 1.5 = 0.8.
    static constexpr Color lerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return x * d; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }

    // Equal when the squared distance of the four channels is below 1e-10.
    friend constexpr bool operator==(Color x, Color y) {
        // A difference of 0.000001 in one channel squares to 1e-12 and counts as equal; 0.0001
        // squares to 1e-8 and does not. A colour with a NaN channel is unequal even to itself.
        float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
};

}  // namespace platform
