#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/json/ConverterFwd.h"
#include "platform/scene/Object.h"

namespace platform {

// What a playing clip does when its time reaches the end.
enum class AnimationWrapMode {
    Once = 0,          // the end pose is applied and the state stops (its time goes back to 0)
    Loop = 1,          // starts over from the beginning
    PingPong = 2,      // runs backwards to the beginning, then forwards again, ...
    ClampForever = 3,  // holds the end pose and keeps playing
};

// One animated property of a clip: which object (by path below the animated object), which of
// its components, which property (see AnimationBindings) and the curve over clip time.
struct AnimationCurveBinding {
    std::string path;       // "" for the animated object itself, else "Child/Grandchild" below it
    std::string component;  // "Transform", "RectTransform", "GameObject" or a registered name
    std::string property;   // "localPosition.x", "active", "color.a", ...
    AnimationCurve curve;
};

// A clip asset (bundle entry kind "clip"): curves over time for properties of an object tree,
// plus events along the timeline. Clips are played by the Animation component.
//
// The clip document:
//   {"name":"Pop","length":1,"frameRate":60,"wrapMode":"Once",
//    "curves":[{"path":"Icon","component":"Transform","property":"localScale.x",
//               "keys":[{"time":0,"value":1,"inTangent":0,"outTangent":0}, ...],
//               "preWrapMode":0,"postWrapMode":0}],
//    "events":[{"time":0.5,"function":"onPop","stringParameter":"","floatParameter":0,
//               "intParameter":0}]}
// Every member is optional. "wrapMode" is a name (Once, Loop, PingPong, ClampForever) or its
// number 0..3. A missing "length" is the time of the latest key or event.
class AnimationClip final : public Object {
public:
    explicit AnimationClip(std::string name = {}) : Object(std::move(name)) {}

    // Seconds. Negative and non-finite lengths are refused with a logged error.
    float length() const { return m_length; }
    void setLength(float seconds);
    // Samples per second the clip was authored at (60); informational. Values that are not
    // positive and finite are refused with a logged error.
    float frameRate() const { return m_frameRate; }
    void setFrameRate(float rate);
    AnimationWrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(AnimationWrapMode mode) { m_wrapMode = mode; }

    // One curve per property: a curve for a binding that already has one replaces it. The
    // length grows to cover the curve's last key.
    void setCurve(std::string path, std::string component, std::string property, AnimationCurve curve);
    const std::vector<AnimationCurveBinding>& curves() const { return m_curves; }
    void clearCurves() { m_curves.clear(); }

    // Events in time order (events at the same time keep the order they were added in). An event
    // with a non-finite time is refused with a logged error.
    void addEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

    // Reads a clip document. `name` names the clip; when empty, the document's "name" does.
    // Broken parts (a curve without a property, an event that is not an object, a bad length)
    // are skipped with a logged error; nullptr and *error when the text is not a JSON object.
    static std::unique_ptr<AnimationClip> parse(std::string_view text, std::string name, std::string* error = nullptr);
    static std::unique_ptr<AnimationClip> fromValue(const json::Value& document, std::string name,
                                                    std::string* error = nullptr);
    // The clip document of this clip (parse reads it back to an equal clip).
    json::Value toValue() const;

    // Makes bundle entries of kind "clip" load as AnimationClip (named after the entry's file).
    static void registerAssetKind();

    static std::string_view wrapModeName(AnimationWrapMode mode);

private:
    float m_length = 0.0f;
    float m_frameRate = 60.0f;
    AnimationWrapMode m_wrapMode = AnimationWrapMode::Once;
    std::vector<AnimationCurveBinding> m_curves;
    std::vector<AnimationEvent> m_events;
};

}  // namespace platform

namespace platform::json {

// Written as the mode's name; read from the name or the number 0..3.
template <>
struct Converter<AnimationWrapMode> {
    static void write(const AnimationWrapMode& mode, Value& out);
    static bool read(const Value& in, AnimationWrapMode& mode);
};

}  // namespace platform::json
