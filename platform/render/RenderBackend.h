#pragma once

#include "platform/input/InputState.h"
#include "platform/render/Image.h"

namespace platform {

class GpuBatcher;

// Where rendered frames go and where input comes from: a window on a desktop, nothing in a
// headless run. The renderer asks wantsScreen() each frame to decide whether the screen must be
// rasterised at all, hands the finished screen to present(), and lets the back end pass what the
// user did to the input injector with pollInput() (the events apply in the next frame).
class RenderBackend {
public:
    virtual ~RenderBackend();

    // Whether someone looks at the screen, so it must be drawn every frame.
    virtual bool wantsScreen() const = 0;
    // The finished screen of this frame (rows top to bottom). Called only for frames whose screen
    // was rasterised.
    virtual void present(const Image& framebuffer) = 0;
    // Injects the input events received since the last call.
    virtual void pollInput(InputState& input) = 0;

    // A back end that draws on the GPU: the batcher this frame's screen of width x height pixels
    // goes to, the frame then shown by presentGpuFrame() instead of present(). None (the
    // default): the screen is rasterised and handed to present().
    virtual GpuBatcher* beginGpuFrame(int width, int height);
    virtual void presentGpuFrame();
};

}  // namespace platform
