#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/scene/Ref.h"

namespace platform {

// One named clip of an Animation component and its play position. A state plays while it is
// enabled. Owned by its component; a pointer to it stays valid until the clip is removed.
class AnimationState {
public:
    AnimationState(std::string name, Ref<AnimationClip> clip);

    const std::string& name() const { return m_name; }
    // The clip; none once the clip asset is destroyed (the state then no longer plays).
    Ref<AnimationClip> clip() const { return m_clip; }
    float length() const;

    // Seconds along the clip. A looping state's time stays within one pass [0, length); a
    // ping-pong state's within one forward and backward round [0, 2 * length), the pose being
    // taken at length - (time - length) on the way back. Non-finite times are ignored.
    float time() const { return static_cast<float>(m_time); }
    void setTime(float seconds);
    // time / length (0 for a clip of no length).
    float normalizedTime() const;
    void setNormalizedTime(float value);
    // Multiplies the frame time (negative runs backwards). Non-finite values are ignored.
    float speed() const { return m_speed; }
    void setSpeed(float speed);
    // Playing. Disabling keeps the time, so the state can be posed and left standing.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    float weight() const { return m_weight; }
    void setWeight(float weight) { m_weight = weight; }
    // Starts as the clip's wrap mode.
    AnimationWrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(AnimationWrapMode mode) { m_wrapMode = mode; }

    // The clip time the current pose is taken at.
    float poseTime() const;

    // What one advance did: where to pose, and whether a Once state reached its end.
    struct Step {
        float poseTime = 0.0f;
        bool finished = false;
    };
    // Moves the time by `delta` seconds (frame time x speed) by the wrap mode's rules and appends
    // the events crossed on the way, in the order they were passed: every event whose time lies
    // after the old time and at or before the new one (wraps and ping-pong turns included; a
    // state that starts from 0 also takes the events at 0). Does not change `enabled`: the
    // component applies the pose, then stops a finished state.
    Step advance(double delta, std::vector<AnimationEvent>& crossed);

private:
    friend class Animation;

    void stopAndRewind() {
        m_enabled = false;
        m_time = 0.0;
        m_fromStart = false;
    }

    std::string m_name;
    Ref<AnimationClip> m_clip;
    double m_time = 0.0;
    float m_speed = 1.0f;
    float m_weight = 1.0f;
    bool m_enabled = false;
    bool m_fromStart = false;  // started (or rewound) at 0 and not advanced since
    AnimationWrapMode m_wrapMode = AnimationWrapMode::Once;
};

}  // namespace platform
