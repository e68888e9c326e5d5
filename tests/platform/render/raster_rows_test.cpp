// Large quads share their rows among threads: that may not change a pixel. The same draws, cut
// by clip bands small enough to be drawn on one thread, must give the very same picture and
// pixel count, for upright and turned quads, textured and solid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/RasterSource.h"
#include "platform/render/Rasterizer.h"

namespace platform {
namespace {

constexpr int kSize = 512;  // 262144 pixels: far above the size at which rows are shared out
constexpr int kBand = 32;   // 16384 pixels a band: below it

Image Background() {
    Image img{kSize, kSize, std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize * 4)};
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>((i * 37) ^ (i >> 9));
    return img;
}

// A small picture with every kind of texel: opaque, see-through and invisible.
Image Texture() {
    Image img{7, 5, std::vector<uint8_t>(7 * 5 * 4)};
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 53 + 11);
    for (size_t i = 3; i < img.rgba.size(); i += 12) img.rgba[i] = 0;
    return img;
}

RasterAffine Map(double angle, double scale, double tx, double ty) {
    RasterAffine m;
    m.a = std::cos(angle) * scale;
    m.b = std::sin(angle) * scale;
    m.c = -std::sin(angle) * scale;
    m.d = std::cos(angle) * scale;
    m.tx = tx;
    m.ty = ty;
    return m;
}

TEST(RasterRows, SharingRowsAmongThreadsChangesNoPixel) {
    const Image texture = Texture();
    struct Case {
        const char* name;
        RasterAffine map;
        FilterMode filter;
        TextureWrapMode wrap;
        bool solid;
    };
    const std::vector<Case> cases = {
        {"upright, scaled by a fraction, bilinear", Map(0.0, 61.37, 3.3, -7.9), FilterMode::Bilinear,
         TextureWrapMode::Clamp, false},
        {"upright at a texel a pixel, point", Map(0.0, 64.0, 0.0, 0.0), FilterMode::Point, TextureWrapMode::Repeat,
         false},
        {"upright, repeating past its uv", Map(0.0, 40.25, 11.5, 2.0), FilterMode::Bilinear, TextureWrapMode::Repeat,
         false},
        {"turned, bilinear", Map(0.3, 55.0, 120.0, -40.0), FilterMode::Bilinear, TextureWrapMode::Clamp, false},
        {"upright, solid", Map(0.0, 77.7, -5.0, 9.25), FilterMode::Bilinear, TextureWrapMode::Clamp, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RasterSource source = RasterSource::of(texture, c.filter, c.wrap);
        RasterQuad quad;
        quad.local = Rect(-0.25f, 0.5f, 8.0f, 7.5f);
        quad.uv = Rect(-0.1f, 0.05f, 1.3f, 0.9f);
        quad.toTarget = c.map;
        quad.tint = Color(0.9f, 0.7f, 1.0f, 0.8f);

        Image whole = Background();
        Rasterizer all(RasterTarget::of(whole));
        if (c.solid) all.drawSolid(quad);
        else all.drawQuad(quad, source);

        Image banded = Background();
        Rasterizer bands(RasterTarget::of(banded));
        for (int y = 0; y < kSize; y += kBand) {
            bands.setClip(Rect(0.0f, static_cast<float>(y), static_cast<float>(kSize), static_cast<float>(kBand)));
            if (c.solid) bands.drawSolid(quad);
            else bands.drawQuad(quad, source);
        }
        EXPECT_GT(all.pixelsWritten(), 65536) << "large enough to share its rows";
        EXPECT_EQ(all.pixelsWritten(), bands.pixelsWritten());
        EXPECT_TRUE(whole == banded);
    }
}

}  // namespace
}  // namespace platform
