#pragma once

#include "platform/anim/AnimationEvent.h"

namespace platform {

// Implemented by behaviours that want the events of the clips played on their object: a
// behaviour derives from both Behaviour and this interface. Each event is delivered to every
// enabled behaviour of the animated object that implements it, after that frame's pose is
// applied.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void onAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace platform
