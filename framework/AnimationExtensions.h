#pragma once

namespace tovanest {

// Named clip playback with delays and callbacks, advanced once per frame by the application's
// frame loop. Nothing is played through it yet; the frame loop already calls Update.
class AnimationExtensions {
public:
    static void Update() {}
};

}  // namespace tovanest
