/*
 * Drives the speed of an object's animation clips from a curve for a set duration and reports the
 * end through a callback. A caller sets the duration and the callback, then calls Play, which
 * records the start time. From then on update passes the engine time to Tick, which turns it into
 * a fraction of the duration and writes the curve's value there to the clips named in m_clipNames.
 * SetDurationByArea relies on DefiniteIntegralCurve to work the duration out from a distance.
 */
#include "play/AnimationSpeed.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "framework/services/GameDebug.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "AnimationSpeed";
}  // namespace

void AnimationSpeed::registerType() {
    static constexpr auto fields = platform::json::Fields{PJ_FIELD(curve), PJ_FIELD(m_duration)};
    platform::ComponentRegistry::registerComponent<AnimationSpeed>("AnimationSpeed", fields);
}

// Caches the animation on first success and notes its default clip at that moment. An `anim` set
// from outside skips that step, leaving Play to add the names.
bool AnimationSpeed::FindAnimation() {
    if (anim != nullptr) return true;
    anim = gameObject().getComponent<platform::Animation>();
    if (anim == nullptr) return false;
    if (platform::Ref<platform::AnimationClip> clip = anim->clip(); clip != nullptr) m_clipNames.push_back(clip->name());
    return true;
}

bool AnimationSpeed::CanPlay() { return enabled() && FindAnimation(); }

void AnimationSpeed::start() {
    if (FindAnimation()) return;
    GameDebug::LogError(kTag, "预制体需要Animation脚本!");
    setEnabled(false);
}

void AnimationSpeed::Play(std::string_view animName) {
    if (FindAnimation()) {
        std::string name(animName);
        if (name.empty() && anim->clip() != nullptr) name = anim->clip()->name();
        if (!name.empty() && std::find(m_clipNames.begin(), m_clipNames.end(), name) == m_clipNames.end()) m_clipNames.push_back(name);
        if (animName.empty()) {
            anim->play();
        } else {
            // A clip from the content carries its asset key, kept in lower case: the name asked
            // for is held for it.
            if (anim->getClip(name) == nullptr) {
                std::string key = name;
                // The cast keeps tolower defined for bytes above 127, which a signed char would
                // pass as negative values.
                for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (platform::Ref<platform::AnimationClip> clip = anim->getClip(key)) anim->addClip(clip, name);
            }
            anim->play(animName);
        }
    }
    m_startTime = platform::Time::time();
    m_play = true;
}

AnimationSpeed& AnimationSpeed::SetDuration(float duration) {
    m_duration = duration;
    return *this;
}

// The distance covered is speed × duration × curve area, solved here for the duration. With speed
// 360, area 1080 and a curve area of 0.5 it gives 1080 / 360 / 0.5 = 6 seconds.
AnimationSpeed& AnimationSpeed::SetDurationByArea(float speed, float area) {
    const float curveArea = DefiniteIntegralCurve();
    const float duration = area / speed / curveArea;
    if (speed != 0.0f && curveArea != 0.0f && std::isfinite(duration)) {
        m_duration = duration;
        return *this;
    }
    float clipLength = 0.0f;
    if (FindAnimation() && anim->clip() != nullptr) clipLength = anim->clip()->length();
    GameDebug::LogError(kTag, "SetDurationByArea(" + std::to_string(speed) + ", " + std::to_string(area) + ") with a curve area of " +
                                  std::to_string(curveArea) + " has no duration; the clip's length " + std::to_string(clipLength) +
                                  " is used");
    m_duration = clipLength;
    return *this;
}

AnimationSpeed& AnimationSpeed::OnAllComplete(std::function<void()> callback) {
    m_onAllComplete = std::move(callback);
    return *this;
}

void AnimationSpeed::SetAnimSpeed(float speed) {
    if (anim == nullptr) return;
    for (const std::string& name : m_clipNames) {
        if (platform::AnimationState* state = anim->state(name)) state->setSpeed(speed);
    }
}

float AnimationSpeed::DefiniteIntegralCurve() const {
    const auto& keys = curve.keys();
    float area = 0.0f;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const platform::Keyframe& a = keys[i];
        const platform::Keyframe& b = keys[i + 1];
        const float h = b.time - a.time;
        // p1 and p2 are the inner Bézier control values of the cubic segment, whose area is its
        // width times the mean of the four values. Keys (0, 0) and (1, 1) with flat tangents give
        // 1 × (0 + 0 + 1 + 1) / 4 = 0.5.
        const float p1 = a.value + a.outTangent * h / 3.0f;
        const float p2 = b.value - b.inTangent * h / 3.0f;
        area += h * (a.value + p1 + p2 + b.value) / 4.0f;
    }
    return area;
}

void AnimationSpeed::ResetAnim() {
    if (!FindAnimation()) {
        GameDebug::LogError(kTag, "预制体需要Animation脚本!");
        return;
    }
    for (const std::string& name : m_clipNames) anim->rewind(name);
    SetAnimSpeed(0.0f);
}

void AnimationSpeed::update() { Tick(platform::Time::time()); }

void AnimationSpeed::Tick(float now) {
    if (!m_play) return;
    // A duration of 0 or less gives 2, past the end, so the run finishes on its first tick without
    // dividing by zero.
    const float u = m_duration > 0.0f ? (now - m_startTime) / m_duration : 2.0f;
    if (u >= 0.0f && u <= 1.0f) {
        SetAnimSpeed(curve.evaluate(u));
        return;
    }
    // Cleared before the callback so that a Play inside it stays in force. The callback is kept
    // afterwards and serves later runs until it is replaced.
    m_play = false;
    if (m_onAllComplete) {
        // The callback may start the next run (and set the next callback).
        std::function<void()> done = m_onAllComplete;
        done();
    }
}

}  // namespace tovanest
