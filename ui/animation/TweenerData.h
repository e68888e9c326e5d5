#pragma once

#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/json/Record.h"
#include "platform/scene/Color.h"
#include "platform/scene/Vector3.h"
#include "ui/animation/TweenerEffectData.h"

namespace tovanest {

// The common part of one channel record of the UI animation tables (position, scale, rotation,
// alpha, colour). A record belongs to the steps whose name equals its `id`.
class TweenerData {
public:
    // How the channel repeats.
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    virtual ~TweenerData() = default;

    // Not stored: a record marked hanging is not played.
    bool hanging = false;
    std::string id;
    // Ease of the channel's tween: normalised time to progress.
    platform::AnimationCurve curve = platform::AnimationCurve::defaultEase();
    Style type = Style::Once;
    float duration = 0.0f;  // seconds
    float dely = 0.0f;      // start delay, seconds
    std::string sound;      // played when the channel starts; empty: none
    TweenerEffectData effect;

    // Whether the record would move nothing.
    virtual bool IsEmpty() const { return true; }

    // The stored members every channel record has, in order.
    static constexpr auto baseFields = platform::json::Fields{PJ_FIELD(id),       PJ_FIELD(curve), PJ_FIELD(type),
                                                  PJ_FIELD(duration), PJ_FIELD(dely),  PJ_FIELD(sound),
                                                  PJ_FIELD(effect)};

    // Vectors and colours count as equal when their squared distance is below this.
    static constexpr float kEqualEpsilon = 9.99999944e-11f;
    static bool SameVector(platform::Vector3 a, platform::Vector3 b) {
        const platform::Vector3 d = a - b;
        return d.x * d.x + d.y * d.y + d.z * d.z < kEqualEpsilon;
    }
    static bool SameColor(platform::Color a, platform::Color b) {
        const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
        return r * r + g * g + bl * bl + al * al < kEqualEpsilon;
    }
};

}  // namespace tovanest
