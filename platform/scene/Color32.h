#pragma once

#include <cstdint>

#include "platform/json/Record.h"
#include "platform/scene/Color.h"
#include "platform/scene/Mathf.h"

namespace platform {

// A colour of four bytes. From a float Color each channel is clamped to 0..1, scaled by 255 and
// rounded to the nearest byte (halves to even); back to Color each byte is divided by 255.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    // Written to JSON as {"r", "g", "b", "a"} with byte numbers. Reading needs an object; a
    // missing, unreadable or out-of-range member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(r), PJ_FIELD(g), PJ_FIELD(b), PJ_FIELD(a)};

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    constexpr uint8_t& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr uint8_t operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    static Color32 lerp(Color32 x, Color32 y, float t) { return lerpUnclamped(x, y, Mathf::clamp01(t)); }
    // Channels are truncated toward zero, then kept within 0..255.
    static Color32 lerpUnclamped(Color32 x, Color32 y, float t) {
        return {mix(x.r, y.r, t), mix(x.g, y.g, t), mix(x.b, y.b, t), mix(x.a, y.a, t)};
    }

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

private:
    static uint8_t toByte(float channel) {
        // NaN reads as 0.
        float c = channel == channel ? Mathf::clamp01(channel) : 0.0f;
        return static_cast<uint8_t>(Mathf::roundToInt(c * 255.0f));
    }
    static uint8_t mix(uint8_t from, uint8_t to, float t) {
        float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        if (!(v > 0.0f)) return 0;
        if (v >= 255.0f) return 255;
        return static_cast<uint8_t>(v);
    }
};

}  // namespace platform
