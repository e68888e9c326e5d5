/*
 * Builds keyframe curves, evaluates them at a time and converts them to and from JSON. Evaluation
 * runs in two steps: the time is first folded into the keyed range by the wrap modes, then the two
 * keys around it are blended with a cubic. Both steps search or read the key list on the
 * assumption that it is sorted by finite times, which the constructor, setKeys and addKey
 * maintain. The JSON readers also go through setKeys, so a document may list its keys in any
 * order.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/device/Log.h"
#include "platform/json/Converter.h"
#include "platform/json/Value.h"

namespace platform {

namespace {

// Compares times only, so keys at the same time count as equal; the stable sort and the
// upper_bound insertion depend on this to keep their insertion order.
bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so they get slope 0 and the curve becomes a jump. Example:
    // linear(0, 1, 2, 5) has slope (5 - 1) / (2 - 0) = 2.
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::defaultEase() {
    // Evaluation reads only the tangents facing a segment, here the two 1s; the zeros on the outer
    // sides do not affect the shape.
    return AnimationCurve({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}});
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    // Must come before the sort: a NaN time compares false with everything, which breaks the
    // ordering std::stable_sort requires.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(), earlier);
    m_keys = std::move(keys);
}

int AnimationCurve::addKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // Inserting at the upper bound keeps the list sorted without a new sort. Indices of the keys
    // behind the new one shift up by one.
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, earlier);
    const auto inserted = m_keys.insert(at, key);
    return static_cast<int>(inserted - m_keys.begin());
}

float AnimationCurve::evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    // NaN has to be caught here: it would pass through wrapTime unchanged, and the search would
    // then end on the last key instead of the first.
    if (m_keys.size() == 1 || std::isnan(t)) return m_keys.front().value;
    return evaluateInRange(wrapTime(t));
}

float AnimationCurve::wrapTime(float t) const {
    const float start = m_keys.front().time;
    const float end = m_keys.back().time;
    CurveWrapMode mode;
    if (t < start)
        mode = m_preWrapMode;
    else if (t > end)
        mode = m_postWrapMode;
    else
        return t;

    // Work in double: the range of two finite floats always fits.
    const double length = static_cast<double>(end) - static_cast<double>(start);
    // Besides Clamp, this takes the cases fmod cannot handle: a range of zero length and an
    // infinite time would both yield NaN.
    if (mode == CurveWrapMode::Clamp || !(length > 0.0) || !std::isfinite(t)) return std::clamp(t, start, end);

    const double offset = static_cast<double>(t) - static_cast<double>(start);
    double u;
    if (mode == CurveWrapMode::Loop) {
        // fmod keeps the sign of the offset, hence the correction for times before the start. With
        // keys from 0 to 2, t = 5 gives 1, and t = -0.5 gives -0.5 + 2 = 1.5. The end itself never
        // gets here, so t = 2 reads the last key while t = 4 folds to the first.
        u = std::fmod(offset, length);
        if (u < 0.0) u += length;
    } else {
        // One round is out and back, twice the length; its second half is mirrored. With keys from
        // 0 to 2, t = 3 gives 4 - 3 = 1, and t = -0.5 gives 3.5, then 0.5.
        u = std::fmod(offset, 2.0 * length);
        if (u < 0.0) u += 2.0 * length;
        if (u > length) u = 2.0 * length - u;
    }
    // Rounding back to float can land just outside the range, so the result is clamped.
    return std::clamp(static_cast<float>(static_cast<double>(start) + u), start, end);
}

float AnimationCurve::evaluateInRange(float t) const {
    // The segment is [k0, k1) with k0 the last key at or before t.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    // Reached when t is at the last key's time, where no segment lies to the right.
    if (next == m_keys.end()) return m_keys.back().value;
    if (next == m_keys.begin()) return m_keys.front().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;

    // A step: hold the left value until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    // Never zero: the search guarantees k0.time <= t < k1.time, even among keys that share a time.
    const double dt = static_cast<double>(k1.time) - static_cast<double>(k0.time);
    const double s = (static_cast<double>(t) - static_cast<double>(k0.time)) / dt;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2.0 * s3 - 3.0 * s2 + 1.0;
    const double h10 = s3 - 2.0 * s2 + s;
    const double h01 = -2.0 * s3 + 3.0 * s2;
    const double h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by dt. For
    // linear(0, 1, 2, 5) at t = 1, s is 0.5 and the sum is 0.5 + 0.5 + 2.5 - 0.5 = 3.
    const double v = h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
    return static_cast<float>(v);
}

}  // namespace platform

namespace platform::json {

namespace {

// Tangents may be infinite (steps); JSON numbers cannot, so those travel as strings.
void writeTangent(float v, Value& out) {
    if (std::isnan(v))
        out = "NaN";
    else if (std::isinf(v))
        out = v > 0 ? "Infinity" : "-Infinity";
    else
        Converter<float>::write(v, out);
}

bool readTangent(const Value& in, float& v) {
    if (in.is_string()) {
        const auto& text = in.get_ref<const std::string&>();
        if (text == "Infinity" || text == "+Infinity") {
            v = std::numeric_limits<float>::infinity();
        } else if (text == "-Infinity") {
            v = -std::numeric_limits<float>::infinity();
        } else if (text == "NaN") {
            v = std::numeric_limits<float>::quiet_NaN();
        } else {
            // The spelling must match exactly; on other strings v stays untouched, so the key
            // keeps its tangent.
            return false;
        }
        return true;
    }
    return Converter<float>::read(in, v);
}

template<class F>
void readMember(const Value& in, const char* name, float& member, F&& reader) {
    // The reader's result is dropped on purpose: one unreadable member does not reject the whole
    // key.
    const auto it = in.find(name);
    if (it != in.end()) reader(*it, member);
}

}  // namespace

void Converter<CurveWrapMode>::write(const CurveWrapMode& mode, Value& out) { out = static_cast<int>(mode); }

bool Converter<CurveWrapMode>::read(const Value& in, CurveWrapMode& mode) {
    int n = 0;
    if (!detail::readInteger(in, n)) return false;
    // Relies on the modes being numbered without gaps from Clamp to PingPong; a mode added outside
    // these bounds would be refused.
    if (n < static_cast<int>(CurveWrapMode::Clamp) || n > static_cast<int>(CurveWrapMode::PingPong)) return false;
    mode = static_cast<CurveWrapMode>(n);
    return true;
}

void Converter<Keyframe>::write(const Keyframe& key, Value& out) {
    out = Value::object();
    Converter<float>::write(key.time, out["time"]);
    Converter<float>::write(key.value, out["value"]);
    writeTangent(key.inTangent, out["inTangent"]);
    writeTangent(key.outTangent, out["outTangent"]);
}

bool Converter<Keyframe>::read(const Value& in, Keyframe& key) {
    // The only failure. An empty object is accepted and leaves the key as the caller passed it.
    if (!in.is_object()) return false;
    const auto plain = [](const Value& v, float& f) { return Converter<float>::read(v, f); };
    readMember(in, "time", key.time, plain);
    readMember(in, "value", key.value, plain);
    readMember(in, "inTangent", key.inTangent, readTangent);
    readMember(in, "outTangent", key.outTangent, readTangent);
    return true;
}

void Converter<AnimationCurve>::write(const AnimationCurve& curve, Value& out) {
    out = Value::object();
    Value keys = Value::array();
    for (const Keyframe& key : curve.keys()) keys.push_back(toValue(key));
    out["keys"] = std::move(keys);
    Converter<CurveWrapMode>::write(curve.preWrapMode(), out["preWrapMode"]);
    Converter<CurveWrapMode>::write(curve.postWrapMode(), out["postWrapMode"]);
}

bool Converter<AnimationCurve>::read(const Value& in, AnimationCurve& curve) {
    if (!in.is_object()) return false;
    // Changes are collected in a copy and assigned at the end, so the caller's curve is replaced
    // in one step.
    AnimationCurve result = curve;

    if (const auto it = in.find("keys"); it != in.end()) {
        if (it->is_array()) {
            std::vector<Keyframe> keys;
            keys.reserve(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                // A fresh key for each element, so missing members fall back to 0 rather than to
                // the previous key's values.
                Keyframe key;
                if (Converter<Keyframe>::read((*it)[i], key))
                    keys.push_back(key);
                else
                    Log::error("AnimationCurve: key " + std::to_string(i) + " is not an object; skipped");
            }
            // Replaces the whole list rather than merging: an empty array, or one with no usable
            // element, leaves the curve without keys.
            result.setKeys(std::move(keys));
        } else {
            Log::error("AnimationCurve: \"keys\" is not an array; the keys are kept");
        }
    }

    // Shared by both wrap members; the setter is called only after a successful read, so a bad
    // number leaves that mode as it was.
    const auto readWrap = [&](const char* name, void (AnimationCurve::*set)(CurveWrapMode)) {
        const auto it = in.find(name);
        if (it == in.end()) return;
        CurveWrapMode mode = CurveWrapMode::Clamp;
        if (Converter<CurveWrapMode>::read(*it, mode))
            (result.*set)(mode);
        else
            Log::error(std::string("AnimationCurve: \"") + name +
                       "\" is not a wrap mode (0 Clamp, 1 Loop, 2 PingPong); kept");
    };
    readWrap("preWrapMode", &AnimationCurve::setPreWrapMode);
    readWrap("postWrapMode", &AnimationCurve::setPostWrapMode);

    curve = std::move(result);
    return true;
}

}  // namespace platform::json
