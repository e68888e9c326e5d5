#pragma once

#include <functional>
#include <string>

namespace platform {
class SceneObject;
}

namespace tovanest {

// Plays a named animation preset in place on a screen object for the loading and start screens,
// which must end even where the animation data cannot play it: without a target, or when the
// installed animation data lacks the preset (logged), the completion runs at once. Otherwise
// the completion runs when the preset has played (the animation manager's own stand-in times it
// when no animation data is installed). Playing shows the object.
class PresetPlayer {
public:
    static void Play(const std::string& preset, platform::SceneObject* target, std::function<void()> onComplete = {},
                     float delay = 0);
};

}  // namespace tovanest
