// The rasteriser's quick way through upright quads (sprites and UI: clip as a range, texel rows
// found once a row, opaque texels copied) gives every pixel the general per-pixel way gives. A
// fill that covers the whole quad takes the general way, so the two are drawn side by side.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/RasterMask.h"
#include "platform/render/Rasterizer.h"

namespace platform {
namespace {

// Texels of every kind: opaque, clear and half-seen, with colours that differ from their
// neighbours'.
Image Texels(int w, int h) {
    // The width is widened to size_t before the multiplication, so the byte count is worked out in
    // size_t rather than int. There are four bytes a texel, in the order red, green, blue, alpha.
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int i = 0; i < w * h; ++i) {
        img.rgba[i * 4 + 0] = static_cast<uint8_t>(i * 37);
        img.rgba[i * 4 + 1] = static_cast<uint8_t>(255 - i * 11);
        img.rgba[i * 4 + 2] = static_cast<uint8_t>(i * i);
        // The alpha pattern is five long and the picture the test builds is eight wide, so each
        // row starts elsewhere in it: row 1 starts at i = 8, and 8 % 5 = 3 gives 128. No column
        // therefore holds a single kind of texel.
        static constexpr uint8_t kAlpha[5] = {255, 255, 0, 128, 255};
        img.rgba[i * 4 + 3] = kAlpha[i % 5];
    }
    return img;
}

// Diagonal bands of equal texels, three wide, opaque but for one half-seen band: a bilinear
// sample inside a band mixes four equal texels, one across a band's corner three of them.
Image Blocks(int w, int h) {
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // For the 8 x 6 picture used here the sum runs from 0 at the bottom-left to 12 at the
            // top-right, giving blocks 0 to 4. Block 3, the half-seen one, holds the texels whose
            // sum is 9 to 11.
            const int block = (x + (h - 1 - y)) / 3;  // y counts rows from the top
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(block * 53 + 1);
            p[1] = static_cast<uint8_t>(200 - block * 29);
            p[2] = static_cast<uint8_t>(block * block * 3);
            p[3] = block == 3 ? 128 : 255;
        }
    }
    return img;
}

// Alpha varies along with the colours, so the target is not opaque and blending has to treat its
// alpha correctly too. The shifted term adds one every 32 bytes, which keeps the pattern from
// repeating exactly every 64 pixels.
Image Background(int w, int h) {
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 7 + (i >> 5));
    return img;
}

// Rows of one colour each, as a panel's background is.
Image Stripes(int w, int h) {
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < img.rgba.size(); ++i) {
        const size_t row = i / (static_cast<size_t>(w) * 4);
        // The division comes first, so four rows in turn share a colour: rows 0 to 3 give 0, 70,
        // 140 and rows 4 to 7 give 40, 110, 180. Alpha is 255 throughout.
        img.rgba[i] = static_cast<uint8_t>((i % 4) == 3 ? 255 : row / 4 * 40 + (i % 4) * 70);
    }
    return img;
}

enum class Picture { Mixed, Blocks };
enum class Under { Varied, Stripes };

// One draw, made both ways. The last two fields have defaults, so a row names them only when it
// wants another picture or background.
struct Case {
    const char* name;
    Rect local;
    // The quad is only scaled and moved, never turned, since the quick way is for upright quads. A
    // local x lands at x * scaleX + tx.
    double scaleX, scaleY, tx, ty;
    Color tint;
    FilterMode filter;
    std::optional<Rect> clip;
    RasterMaskMode mask;
    bool flipX;
    // A solid case draws the tint alone and leaves the picture unused.
    bool solid;
    Picture picture = Picture::Mixed;
    Under under = Under::Varied;
};

// Each case is drawn twice onto equal backgrounds, once by drawSolid or drawQuad and once by
// drawFilled, and the results must match byte for byte. No expected picture is stored: the general
// way is the reference, so an error common to both ways would go unnoticed here.
TEST(RasterFastPath, UprightQuadsComeOutAsThePerPixelWayDrawsThem) {
    const Color white = Color::white();
    const Color tinted(0.8f, 0.4f, 1.0f, 0.6f);
    // The rows vary one difficulty at a time. The one past the edges, for instance, spans x from
    // -25 to 35 and y from -27 to 33 on a 40 x 30 target, so it is cut on the left, the bottom and
    // the top.
    const Case cases[] = {
        {"1:1, white, bilinear on texel centres", Rect(0, 0, 8, 6), 1, 1, 3, 2, white, FilterMode::Bilinear, {},
         RasterMaskMode::None, false, false},
        {"1:1 at a half pixel", Rect(0, 0, 8, 6), 1, 1, 3.5, 2.25, white, FilterMode::Bilinear, {}, RasterMaskMode::None,
         false, false},
        {"scaled up, white, bilinear", Rect(-4, -3, 8, 6), 3.3, 2.7, 20, 15, white, FilterMode::Bilinear, {},
         RasterMaskMode::None, false, false},
        {"scaled down, tinted, point", Rect(0, 0, 8, 6), 0.7, 0.9, 1.2, 3.1, tinted, FilterMode::Point, {},
         RasterMaskMode::None, false, false},
        {"scaled, tinted, bilinear, flipped", Rect(0, 0, 8, 6), 2.5, 3.5, 4, 1, tinted, FilterMode::Bilinear, {},
         RasterMaskMode::None, true, false},
        {"clipped to a fractional rectangle", Rect(0, 0, 8, 6), 4, 4, 0, 0, white, FilterMode::Point,
         Rect(5.5f, 3.25f, 17.0f, 9.9f), RasterMaskMode::None, false, false},
        {"clipped to nothing", Rect(0, 0, 8, 6), 4, 4, 0, 0, white, FilterMode::Point, Rect(50, 50, 3, 3),
         RasterMaskMode::None, false, false},
        {"inside a mask", Rect(0, 0, 8, 6), 4, 4, 2, 2, white, FilterMode::Bilinear, {}, RasterMaskMode::VisibleInside,
         false, false},
        {"outside a mask, tinted", Rect(0, 0, 8, 6), 4, 4, 2, 2, tinted, FilterMode::Point, {},
         RasterMaskMode::VisibleOutside, false, false},
        {"past the target's edges", Rect(-10, -10, 30, 30), 2, 2, -5, -7, white, FilterMode::Bilinear, {},
         RasterMaskMode::None, false, false},
        {"a solid colour that covers", Rect(0, 0, 8, 6), 2.2, 1.7, 3, 4, Color(0.3f, 0.6f, 0.9f, 1.0f),
         FilterMode::Point, {}, RasterMaskMode::None, false, true},
        {"a half-seen solid colour, clipped", Rect(0, 0, 8, 6), 2.2, 1.7, 3, 4, Color(0.3f, 0.6f, 0.9f, 0.45f),
         FilterMode::Point, Rect(4, 4, 9, 9), RasterMaskMode::None, false, true},
        {"a half-seen solid colour over runs of one colour", Rect(0, 0, 8, 6), 4.5, 4.5, 1, 1,
         Color(0.7f, 0.2f, 0.5f, 0.3f), FilterMode::Point, {}, RasterMaskMode::None, false, true, Picture::Mixed,
         Under::Stripes},
        {"blocks of equal texels, white, bilinear", Rect(0, 0, 8, 6), 3.7, 4.3, 0.3, 0.6, white, FilterMode::Bilinear,
         {}, RasterMaskMode::None, false, false, Picture::Blocks},
        {"blocks of equal texels, tinted, bilinear", Rect(0, 0, 8, 6), 3.7, 4.3, 0.3, 0.6, tinted,
         FilterMode::Bilinear, {}, RasterMaskMode::None, false, false, Picture::Blocks},
        {"blocks of equal texels, white, inside a mask", Rect(0, 0, 8, 6), 4.1, 3.9, 0.0, 0.0, white,
         FilterMode::Bilinear, {}, RasterMaskMode::VisibleInside, false, false, Picture::Blocks, Under::Stripes},
    };
    const Image mixed = Texels(8, 6), blocks = Blocks(8, 6);
    RasterMask mask(40, 30);
    // The start shifts with the row, to 4 in row 5 and 3 in row 8, and covered and uncovered
    // pixels alternate along it. A run of pixels can therefore not be taken as wholly inside or
    // outside the mask.
    for (int y = 5; y < 22; ++y)
        for (int x = 3 + y % 4; x < 30; x += 2) mask.cover(x, y);  // a comb: no rectangle
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second image is a copy of the first, so both ways blend over the same bytes.
        Image quick = c.under == Under::Varied ? Background(40, 30) : Stripes(40, 30), general = quick;
        const Image& texels = c.picture == Picture::Mixed ? mixed : blocks;
        RasterQuad quad;
        quad.local = c.local;
        quad.toTarget = RasterAffine{c.scaleX, 0.0, 0.0, c.scaleY, c.tx, c.ty};
        quad.tint = c.tint;
        quad.flipX = c.flipX;
        const RasterSource source = RasterSource::of(texels, c.filter);
        // An amount of 1 cuts nothing away, so this fill differs from a plain draw only in the
        // path it takes.
        const RasterFill whole{RasterFillMethod::Horizontal, 0, 1.0f, true};
        static const uint8_t kWhite[4] = {255, 255, 255, 255};
        // drawFilled needs a source, so a solid colour is given to it as one opaque white texel,
        // which leaves the tint unchanged wherever it is sampled.
        const RasterSource white1{1, 1, kWhite, FilterMode::Point, TextureWrapMode::Clamp};
        int64_t counts[2];
        for (int way = 0; way < 2; ++way) {
            // A new rasteriser for each way keeps the clip, the mask and the pixel count of one
            // draw out of the other.
            Rasterizer raster(RasterTarget::of(way == 0 ? quick : general));
            raster.setClip(c.clip);
            raster.setMask(&mask, c.mask);
            if (way == 0)
                c.solid ? raster.drawSolid(quad) : raster.drawQuad(quad, source);
            else
                raster.drawFilled(quad, c.solid ? white1 : source, whole);  // the per-pixel way
            counts[way] = raster.pixelsWritten();
        }
        // The whole target is compared, so a pixel touched outside the quad, the clip or the mask
        // fails as well as a wrong colour inside.
        EXPECT_EQ(quick, general);
        // The count catches what the picture cannot show, such as a write that leaves a pixel's
        // bytes as they were.
        EXPECT_EQ(counts[0], counts[1]) << "the same pixels counted";
    }
}

}  // namespace
}  // namespace platform
