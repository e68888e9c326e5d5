#pragma once

#include <functional>

#include "platform/scene/Vector3.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

// One icon of a reward flying on screen: `obj` moves from `from` to `to` (world points) with the
// animation preset after `delay` seconds; onStart as it leaves (the object shows), onDone as it
// lands. Without an object, or when the animation data lacks the preset (logged), it leaves and
// lands at once, so a missing preset never holds a reward back.
class RewardFlight {
public:
    RewardFlight() = delete;
    static void Fly(const char* preset, platform::SceneObject* obj, platform::Vector3 from, platform::Vector3 to, float delay,
                    std::function<void()> onStart, std::function<void()> onDone);
};

}  // namespace tovanest
