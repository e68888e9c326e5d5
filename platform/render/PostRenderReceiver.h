#pragma once

namespace platform {

class Camera;

// A behaviour that wants to hear when a camera has finished its frame derives from this as well
// as from Behaviour. The renderer calls onPostRender on the enabled behaviours of each camera's
// object every frame, after that camera's pixels (if any were drawn this frame).
class PostRenderReceiver {
public:
    virtual ~PostRenderReceiver() = default;
    virtual void onPostRender(Camera& camera) = 0;
};

}  // namespace platform
