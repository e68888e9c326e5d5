#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Image.h"
#include "platform/render/PixelVersion.h"
#include "platform/scene/Color.h"
#include "platform/scene/Color32.h"
#include "platform/scene/Object.h"
#include "platform/scene/Rect.h"

namespace platform {

// How a texture is sampled between texel centres.
enum class FilterMode { Point = 0, Bilinear = 1 };
// What a lookup outside 0..1 reads.
enum class TextureWrapMode { Clamp = 0, Repeat = 1 };

// A picture the renderer can draw: width x height RGBA8 texels with straight (not
// premultiplied) alpha. Pixel coordinates start at the bottom-left texel, as on screen.
//
// Textures made at run time are owned by whoever made them (std::unique_ptr); destroy() turns
// every handle to one into none, and the owner frees it.
class Texture : public Object {
public:
    // A texture of the given size, every texel transparent black. Sizes below 1 (or above
    // kMaxSize) are an error: the texture is then 1 x 1.
    Texture(int width, int height, std::string name = {});
    // Takes the pixels of a decoded picture (rows top to bottom, as PNG stores them).
    Texture(Image image, std::string name);
    // Takes a last PixelVersion, so that whoever watches the versions hears of it while the
    // pixels are still there.
    ~Texture() override { touch(); }

    static constexpr int kMaxSize = 16384;

    int width() const { return m_image.width; }
    int height() const { return m_image.height; }

    FilterMode filterMode() const { return m_filterMode; }
    void setFilterMode(FilterMode mode) { m_filterMode = mode; }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

    // The texel at (x, y), bottom-left origin. Coordinates outside the texture follow the wrap
    // mode (clamped to the edge, or repeated).
    Color getPixel(int x, int y) const { return getPixel32(x, y); }
    Color32 getPixel32(int x, int y) const;
    // Writes one texel; coordinates outside the texture are ignored.
    void setPixel(int x, int y, Color color) { setPixel32(x, y, Color32(color)); }
    void setPixel32(int x, int y, Color32 color);

    // Replaces size and pixels with a PNG picture. Anything that is not a readable PNG logs an
    // error, leaves the texture as it was and answers false.
    bool loadImage(std::string_view bytes);
    // The pixels as an 8-bit RGBA PNG.
    std::string encodeToPNG() const;
    // Uploads pending pixel changes. Pixels are used directly, so there is nothing to do.
    void apply() {}

    // Copies the rectangle `source` (pixels, bottom-left origin) of RenderTexture::active() into
    // this texture with its bottom-left corner at (destX, destY). Parts of the rectangle outside
    // either texture are skipped with a warning; without an active render texture it logs an
    // error and copies nothing.
    void readPixels(Rect source, int destX, int destY);

    // The pixels, rows top to bottom (the layout PNG encoding uses). Writers through
    // mutableImage() keep its size: width x height x 4 bytes.
    const Image& image() const { return m_image; }
    Image& mutableImage() {
        touch();
        return m_image;
    }
    // The state of the pixels (PixelVersion): it changes with every write to them, and a hand out
    // of mutableImage() counts as one.
    uint64_t pixelVersion() const { return m_version; }

protected:
    // Resizes to w x h (already validated), every texel transparent black.
    void resetPixels(int width, int height);

    void touch() { m_version = PixelVersion::next(); }

private:
    size_t offsetOf(int x, int y) const {
        return (static_cast<size_t>(m_image.height - 1 - y) * static_cast<size_t>(m_image.width) +
                static_cast<size_t>(x)) * 4;
    }

    Image m_image;
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Clamp;
    uint64_t m_version = PixelVersion::next();
};

}  // namespace platform
