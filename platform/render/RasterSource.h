#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace platform {

// A picture the rasteriser samples, seen as raw pixels plus how to sample it: width x height
// RGBA8 with straight alpha, rows stored top to bottom (as Image keeps them). Texture
// coordinates (u, v) run 0..1 from the bottom-left corner, like texel coordinates.
//
// A view does not own the pixels: whoever made it keeps the image or texture alive while it is
// used.
struct RasterSource {
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;  // non-owning; width * height * 4 bytes
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    // The state of the pixels (PixelVersion), so a GPU copy knows when to upload again; 0: not
    // known, a copy is refreshed every frame.
    uint64_t version = 0;

    static RasterSource of(const Image& image, FilterMode filter = FilterMode::Bilinear,
                           TextureWrapMode wrap = TextureWrapMode::Clamp) {
        if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
            return {};
        return {image.width, image.height, image.rgba.data(), filter, wrap};
    }
    static RasterSource of(const Texture& texture) {
        RasterSource source = of(texture.image(), texture.filterMode(), texture.wrapMode());
        source.version = texture.pixelVersion();
        return source;
    }

    bool empty() const { return width <= 0 || height <= 0 || rgba == nullptr; }
    // The four bytes of texel (x, y), bottom-left origin; (x, y) must be inside.
    const uint8_t* texel(int x, int y) const {
        return rgba + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

}  // namespace platform
