#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace platform {

// A picture the rasteriser draws into, seen as raw pixels: width x height RGBA8 with straight
// alpha, rows stored top to bottom (as Image keeps them). Drawing coordinates have their origin
// at the bottom-left corner, y up, like screen and texture coordinates; pixel (x, y) covers
// [x, x + 1) x [y, y + 1) and its centre is (x + 0.5, y + 0.5).
//
// A view does not own the pixels: whoever made it keeps the image or texture alive (and its size
// unchanged) while it is used.
struct RasterTarget {
    int width = 0;
    int height = 0;
    uint8_t* rgba = nullptr;  // non-owning; width * height * 4 bytes

    static RasterTarget of(Image& image) {
        if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
            return {};
        return {image.width, image.height, image.rgba.data()};
    }
    static RasterTarget of(Texture& texture) { return of(texture.mutableImage()); }

    bool empty() const { return width <= 0 || height <= 0 || rgba == nullptr; }
    // The four bytes of pixel (x, y), bottom-left origin; (x, y) must be inside.
    uint8_t* pixel(int x, int y) const {
        return rgba + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

}  // namespace platform
