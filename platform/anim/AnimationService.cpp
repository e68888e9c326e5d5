#include "platform/anim/AnimationService.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/PresentationBindings.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace platform {

AnimationService::AnimationService(Runtime& runtime) : m_runtime(runtime) {
    PresentationBindings::registerAll();
    m_hook = m_runtime.registerPhaseHook(Phase::Animation, [this] { advanceAll(Time::deltaTimeAsDouble()); });
    // A component that is disabled gets no onDisable when its object goes inactive, yet states
    // played on it must stop too.
    m_listener = m_runtime.scene().addDeactivationListener([](SceneObject& object) {
        for (Animation* animation : object.getComponents<Animation>()) animation->stop();
    });
}

AnimationService::~AnimationService() {
    m_runtime.scene().removeDeactivationListener(m_listener);
    m_runtime.unregisterPhaseHook(m_hook);
}

void AnimationService::add(Animation& animation) {
    Ref<Animation> ref(animation);
    if (std::find(m_animations.begin(), m_animations.end(), ref) == m_animations.end()) m_animations.push_back(ref);
}

void AnimationService::remove(Animation& animation) {
    const Ref<Animation> ref(animation);
    std::erase_if(m_animations, [&](const Ref<Animation>& a) { return a == ref || a == nullptr; });
}

void AnimationService::advanceAll(double deltaTime) {
    std::erase_if(m_animations, [](const Ref<Animation>& a) { return a == nullptr; });
    // Handlers of clip events may enable or disable components: walk a copy.
    const std::vector<Ref<Animation>> current = m_animations;
    for (const Ref<Animation>& ref : current) {
        Animation* animation = ref.get();
        if (animation && animation->isActiveAndEnabled()) animation->advance(deltaTime);
    }
}

}  // namespace platform
