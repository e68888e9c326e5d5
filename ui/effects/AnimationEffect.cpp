/*
 * Drives an effect through the clip animation component on its object. InitData runs when the base
 * class binds that object and keeps a reference to the component; the other methods test the
 * reference first, so an effect without the component plays nothing.
 */
#include "ui/effects/AnimationEffect.h"

#include <string>

#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "platform/anim/AnimationClip.h"

namespace tovanest {

void AnimationEffect::InitData() {
    platform::SceneObject* obj = effectObj.get();
    m_animation = platform::Ref<platform::Animation>(obj ? obj->getComponent<platform::Animation>() : nullptr);
}

void AnimationEffect::PlayEffect() {
    if (platform::Animation* animation = m_animation.get()) animation->play();
}

void AnimationEffect::StopEffect() {
    if (platform::Animation* animation = m_animation.get()) animation->stop();
}

bool AnimationEffect::CanRecovery() {
    platform::Animation* animation = m_animation.get();
    // An effect with nothing to play counts as finished, so the manager's next sweep takes it out
    // instead of holding it for good.
    if (!IsBound() || !animation) return true;
    return !animation->isPlaying();
}

float AnimationEffect::GetDuration() {
    platform::Animation* animation = m_animation.get();
    if (!animation) return 0;
    platform::Ref<platform::AnimationClip> clip = animation->clip();
    // Zero covers both a missing component and a missing default clip.
    return clip == nullptr ? 0 : clip->length();
}

EffectBase& AnimationEffect::SetDuration(float) { return *this; }

AnimationEffect& AnimationEffect::SetClip(std::string_view clipName) {
    platform::Animation* animation = m_animation.get();
    if (!animation) return *this;
    platform::Ref<platform::AnimationClip> clip = animation->getClip(clipName);
    // The bundles are asked only after the component's own clips gave nothing.
    if (clip == nullptr) clip = GameBundleManager::GetAnimationClip(clipName);
    if (clip == nullptr) {
        GameDebug::LogError("AnimationEffect", "not found " + std::string(clipName));
        return *this;
    }
    animation->setClip(clip);
    return *this;
}

}  // namespace tovanest
