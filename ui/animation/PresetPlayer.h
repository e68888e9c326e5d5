#pragma once

#include <functional>
#include <string>

namespace platform {
class SceneObject;
}

namespace tovanest {

// Plays a named animation preset in place on a screen object for the loading and start screens,
// which must end even where the animation data cannot play it: without a target, or when the
// installed animation data lacks the preset (logged, and the object is shown), the completion
// runs at once, so a missing preset never leaves a screen up for good. Otherwise the completion
// runs when the preset has played (the animation manager's own stand-in times it when no
// animation data is installed). The object shows when the preset starts.
class PresetPlayer {
public:
    static void Play(const std::string& preset, platform::SceneObject* target, std::function<void()> onComplete = {},
                     float delay = 0);
};

}  // namespace tovanest
