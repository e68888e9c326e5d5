#pragma once

// Probing the screen picture of a test host: one captured frame, and its pixels as RGB with a
// bottom-left origin, printable in assertion messages.
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "platform/render/Image.h"
#include "platform/render/ScreenCapture.h"
#include "platform/testing/TestHost.h"

namespace platform {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Pixel (x, y) of `image`, counted from the bottom-left corner.
inline Rgb at(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Steps `host` one frame and returns the screen it drew.
inline Image captureFrame(TestHost& host) {
    Image screen;
    ScreenCapture::captureToImage([&](const Image& image) { screen = image; });
    host.step();
    return screen;
}

}  // namespace platform
