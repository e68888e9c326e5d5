#pragma once

#include <functional>
#include <string>

#include "platform/render/Image.h"

namespace platform {

// Saves what the cameras show on the screen. A request forces the screen to be rasterised in
// the render phase of this frame (or of the next, when made after it) and is filled at the end of
// that frame: captureToPng writes an RGBA PNG file (a failure to write logs an error),
// captureToImage hands the same pixels (rows top to bottom) to the callback.
class ScreenCapture {
public:
    static void captureToPng(const std::string& path);
    static void captureToImage(std::function<void(const Image& screen)> callback);
};

}  // namespace platform
