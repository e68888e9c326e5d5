/*
 * Both calls queue a request on the current runtime's renderer, one passing a path, the other a
 * callback.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/render/Renderer.h"

namespace platform {

void ScreenCapture::captureToPng(const std::string& path) { Renderer::current().requestCapture(path, nullptr); }

void ScreenCapture::captureToImage(std::function<void(const Image& screen)> callback) {
    Renderer::current().requestCapture({}, std::move(callback));
}

}  // namespace platform
