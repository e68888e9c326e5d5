#pragma once

#include <string_view>

#include "platform/anim/Animation.h"
#include "platform/scene/Ref.h"
#include "ui/effects/EffectBase.h"

namespace tovanest {

// An effect played by the clip animation component of its object.
class AnimationEffect : public EffectBase {
public:
    platform::Ref<platform::Animation> m_animation;

    void InitData() override;
    // Plays the default clip.
    void PlayEffect() override;
    void StopEffect() override;
    // True once the animation has stopped playing (or when there is none).
    bool CanRecovery() override;
    // The length of the default clip.
    float GetDuration() override;
    // A clip's length is its own: nothing changes.
    EffectBase& SetDuration(float duration) override;

    // The clip of that name becomes the default clip: the one the component holds, else the
    // loaded bundles' clip of that name. A name found nowhere is logged and changes nothing.
    AnimationEffect& SetClip(std::string_view clipName);
};

}  // namespace tovanest
