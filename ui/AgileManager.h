#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// The runtime of the scripted UI animation presets. Only the shared screen facts that the agile
// objects' channel tweens read live here so far.
class AgileManager {
public:
    // Screen size in pixels, written by every search for the working camera; 0 until then.
    static float screenWidth;
    static float screenHeight;
    // The animation camera (scene object "AgileCamera"); none until found.
    static platform::Ref<platform::Camera> agileCamera;
};

}  // namespace tovanest
