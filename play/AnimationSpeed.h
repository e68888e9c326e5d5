#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
}

namespace tovanest {

// Plays one clip of its object's animation while the playback speed of all its clips follows
// `curve` over the normalised time 0…1 of a set duration, then calls back once. The step wheel
// spins through it: SetDurationByArea picks the duration that makes a clip running at a base
// speed cover a given amount (degrees for the wheel) under the curve.
//
// Time is the engine's running time (platform::Time::time()), read when Play starts and every
// frame after.
class AnimationSpeed : public platform::Behaviour {
public:
    // Registers the component type "AnimationSpeed" (field "curve", "m_duration").
    static void registerType();

    platform::AnimationCurve curve = platform::AnimationCurve::constant(0.0f, 1.0f, 1.0f);
    platform::Ref<platform::Animation> anim;
    float m_duration = 0.0f;

    // Plays the named clip (the default clip for an empty name) and starts applying the curve.
    void Play(std::string_view animName);
    AnimationSpeed& SetDuration(float duration);
    // duration = area / speed / the curve's area. A speed or a curve area that is zero or not
    // finite would give an endless or undefined spin: it is logged and the played clip's own
    // length is used instead (0 without a clip).
    AnimationSpeed& SetDurationByArea(float speed, float area);
    AnimationSpeed& OnAllComplete(std::function<void()> callback);
    // Every clip's playback speed; nothing without an animation.
    void SetAnimSpeed(float speed);
    // The exact area under the curve's Hermite segments from its first key to its last (0 for
    // fewer than two keys).
    float DefiniteIntegralCurve() const;
    // Finds the animation when it is missing, rewinds it and sets every clip's speed to 0.
    void ResetAnim();

    bool IsPlaying() const { return m_play; }
    // Whether a run would ever end: the component is enabled and its object has an animation.
    bool CanPlay();

    void start() override;
    void update() override;

private:
    bool FindAnimation();
    // The step of one frame at engine time `now`.
    void Tick(float now);

    // The clips whose speed the curve drives: the default clip and every clip played here (the
    // animation does not list its states).
    std::vector<std::string> m_clipNames;
    bool m_play = false;
    float m_startTime = 0.0f;
    std::function<void()> m_onAllComplete;
};

}  // namespace tovanest
