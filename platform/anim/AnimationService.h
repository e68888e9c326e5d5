#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace platform {

class Animation;

// The clip players' per-runtime hook: advances every enabled Animation component in the
// animation phase, in the order they were enabled, and stops the states of components whose
// object goes inactive. Made on first use (Runtime::service<AnimationService>()) when a
// component becomes enabled or plays.
class AnimationService {
public:
    explicit AnimationService(Runtime& runtime);
    ~AnimationService();
    AnimationService(const AnimationService&) = delete;
    AnimationService& operator=(const AnimationService&) = delete;

    void add(Animation& animation);
    void remove(Animation& animation);

    // Advances every listed component by the frame's scaled time (the animation phase).
    void advanceAll(double deltaTime);

private:
    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    int m_listener = 0;
    std::vector<Ref<Animation>> m_animations;
};

}  // namespace platform
