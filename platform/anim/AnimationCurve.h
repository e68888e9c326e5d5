#pragma once

#include <cstddef>
#include <vector>

#include "platform/json/ConverterFwd.h"

namespace platform {

// One key of an animation curve. The tangents are slopes (value per unit of time) on the left
// (in) and right (out) of the key. A non-finite tangent turns the segment it touches into a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// What a curve does with a time before its first key (pre-wrap) or after its last key
// (post-wrap). Stored in JSON as its number.
enum class CurveWrapMode {
    Clamp = 0,     // hold the first (or last) key's value
    Loop = 1,      // repeat the keyed range
    PingPong = 2,  // repeat the keyed range, every other pass backwards
};

// A function of time given by keyframes, evaluated as a cubic Hermite spline between neighbouring
// keys. Keys are kept sorted by time; keys with the same time keep their insertion order and make
// a jump (times before the shared time use the earlier key, the shared time and later use the
// last of them). Curves are plain values: copy them freely.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; keys whose time is not finite are dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (t0, v0) to (t1, v1); both keys carry its slope as tangents.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // The value v held from t0 to t1.
    static AnimationCurve constant(float t0, float t1, float v);
    // From (t0, v0) to (t1, v1), flat at both ends (slow in, slow out).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    // The default ease of tween channels: the straight line from (0, 0) to (1, 1), keyed as
    // (time 0, value 0, in 0, out 1) and (time 1, value 1, in 1, out 0).
    static AnimationCurve defaultEase();

    // The curve's value at time t. An empty curve gives 0 and a single key gives its value
    // everywhere. A NaN time gives the first key's value.
    float evaluate(float t) const;

    const std::vector<Keyframe>& keys() const { return m_keys; }
    std::size_t keyCount() const { return m_keys.size(); }
    // Replaces all keys (any order; keys whose time is not finite are dropped).
    void setKeys(std::vector<Keyframe> keys);
    // Inserts a key after any keys with the same time and returns its index; a key whose time is
    // not finite is not added and gives -1.
    int addKey(const Keyframe& key);

    CurveWrapMode preWrapMode() const { return m_preWrapMode; }
    CurveWrapMode postWrapMode() const { return m_postWrapMode; }
    void setPreWrapMode(CurveWrapMode mode) { m_preWrapMode = mode; }
    void setPostWrapMode(CurveWrapMode mode) { m_postWrapMode = mode; }

    bool operator==(const AnimationCurve&) const = default;

private:
    // Maps a time outside the keyed range back into it by the wrap modes.
    float wrapTime(float t) const;
    // The value inside the keyed range.
    float evaluateInRange(float t) const;

    std::vector<Keyframe> m_keys;
    CurveWrapMode m_preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode m_postWrapMode = CurveWrapMode::Clamp;
};

}  // namespace platform

namespace platform::json {

// The wrap mode's number; reading rejects numbers that name no mode.
template<>
struct Converter<CurveWrapMode> {
    static void write(const CurveWrapMode& mode, Value& out);
    static bool read(const Value& in, CurveWrapMode& mode);
};

// {"time","value","inTangent","outTangent"}. JSON has no infinity, so a non-finite tangent (a
// step) is written as the string "Infinity", "-Infinity" or "NaN" and read back from it. Members
// that are missing or unreadable keep their current values; false when the value is not an object.
template<>
struct Converter<Keyframe> {
    static void write(const Keyframe& key, Value& out);
    static bool read(const Value& in, Keyframe& key);
};

// {"keys":[...],"preWrapMode":n,"postWrapMode":n}. Reading starts from the current curve: a
// missing member keeps its value, and an unreadable one keeps it too, with a logged error. Keys
// that are not objects are skipped with a logged error. False when the value is not an object.
template<>
struct Converter<AnimationCurve> {
    static void write(const AnimationCurve& curve, Value& out);
    static bool read(const Value& in, AnimationCurve& curve);
};

}  // namespace platform::json
