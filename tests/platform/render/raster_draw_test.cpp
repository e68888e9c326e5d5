// The software rasteriser: coverage, sampling, blending, slicing, tiling, clipping and masks,
// checked by probing pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// Channels are ints, so failure messages print them as numbers and not as characters, and expected
// values can be written without casts.
struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

// GoogleTest picks this operator up to print both sides of a failed comparison.
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// The default fill is transparent black, so a test can tell an untouched pixel by its alpha of 0.
Image makeImage(int w, int h, Px fill = {0, 0, 0, 0}) {
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int i = 0; i < w * h; ++i) {
        img.rgba[i * 4 + 0] = static_cast<uint8_t>(fill.r);
        img.rgba[i * 4 + 1] = static_cast<uint8_t>(fill.g);
        img.rgba[i * 4 + 2] = static_cast<uint8_t>(fill.b);
        img.rgba[i * 4 + 3] = static_cast<uint8_t>(fill.a);
    }
    return img;
}

// Pixel (x, y) with a bottom-left origin.
Px at(const Image& img, int x, int y) {
    // Rows are stored from the top, so y = 0 is the last row: in a 4 x 4 image, (1, 0) starts at
    // byte (3 * 4 + 1) * 4 = 52. The coordinates must lie inside the image.
    const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Uses the same row flip as at(), so what is put at (x, y) is read back at (x, y). Channels must
// be 0 to 255 to survive the cast to a byte.
void put(Image& img, int x, int y, Px c) {
    uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
    p[0] = static_cast<uint8_t>(c.r);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.b);
    p[3] = static_cast<uint8_t>(c.a);
}

// A texture whose texel (x, y) reads red 10 + 20·x, green 10 + 20·y: every texel is recognisable.
Image numberedTexture(int w, int h) {
    // The values fit a byte up to index 12 on either axis (10 + 20 * 12 = 250); beyond that they
    // would wrap and no longer match numbered().
    Image img = makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(img, x, y, {10 + 20 * x, 10 + 20 * y, 0, 255});
    return img;
}
Px numbered(int x, int y) { return {10 + 20 * x, 10 + 20 * y, 0, 255}; }

// A quad of w x h target pixels with its bottom-left corner at (x, y).
RasterQuad pixelQuad(float x, float y, float w, float h) {
    // The local rectangle has the target size and is only moved, so one local unit is one pixel.
    // The untouched defaults show the whole texture, without flips and with an opaque white tint.
    RasterQuad q;
    q.local = Rect(0.0f, 0.0f, w, h);
    q.toTarget = RasterAffine::translate(x, y);
    return q;
}

// The first pair is where the x axis goes and the second where the y axis goes. With y pointing
// up, a positive angle turns counter-clockwise.
RasterAffine rotation(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0.0, 0.0};
}

TEST(RasterCoverage, RotatedScaledQuadCoversTheCentresInsideItsOutline) {
    // A 2 x 2 local square, scaled by 4 and turned 45 degrees about the middle of a 32 x 32
    // target: a diamond with |dx| + |dy| < 4·sqrt(2) around (16, 16).
    Image img = makeImage(32, 32);
    Rasterizer r(RasterTarget::of(img));
    RasterQuad q;
    q.local = Rect(-1.0f, -1.0f, 2.0f, 2.0f);
    // The rightmost factor applies first: scale, turn, then move. Local corner (1, 1) becomes (4,
    // 4), turns to (0, 5.66) and lands at (16, 21.66), the top tip of the diamond.
    q.toTarget = RasterAffine::translate(16.0, 16.0) * rotation(std::acos(-1.0) / 4.0) * RasterAffine::scale(4.0, 4.0);
    q.tint = Color(1.0f, 1.0f, 1.0f, 1.0f);
    r.drawSolid(q);

    const double radius = 4.0 * std::sqrt(2.0);
    int64_t expected = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A pixel counts as inside by its centre, hence the 0.5. Pixel (20, 16) gives 4.5 +
            // 0.5 = 5, below 5.66, while (21, 16) gives 6 and is out.
            bool inside = std::abs(x + 0.5 - 16.0) + std::abs(y + 0.5 - 16.0) < radius;
            expected += inside;
            ASSERT_EQ(at(img, x, y).a, inside ? 255 : 0) << x << ", " << y;
        }
    EXPECT_EQ(r.pixelsWritten(), expected);
    // Counted by hand, as a check on the formula above: in one quarter the centres sit at (i +
    // 0.5, j + 0.5) with i + j at most 4, which makes 15 pixels, and four quarters make 60.
    EXPECT_EQ(expected, 60);

    // Spot checks of the same picture.
    struct Probe { int x, y; bool covered; };
    for (Probe p : {Probe{16, 16, true}, Probe{20, 16, true}, Probe{21, 16, false}, Probe{18, 18, true},
                    Probe{19, 19, false}, Probe{16, 11, true}, Probe{16, 10, false}, Probe{11, 16, true}})
        EXPECT_EQ(at(img, p.x, p.y).a == 255, p.covered) << p.x << ", " << p.y;
}

TEST(RasterCoverage, RotationCarriesTheTextureAlong) {
    // A 2 x 2 texture on a 4 x 4 quad, turned a quarter counter-clockwise about its centre: the
    // bottom-left texel ends up bottom-right, the bottom-right one top-right.
    Image tex = numberedTexture(2, 2);
    RasterSource src = RasterSource::of(tex, FilterMode::Point);
    Image img = makeImage(4, 4);
    Rasterizer r(RasterTarget::of(img));
    RasterQuad q;
    q.local = Rect(-2.0f, -2.0f, 4.0f, 4.0f);
    // The quarter turn is written with exact zeros and ones, so no rounding from cos and sin moves
    // an edge. The centre of pixel (3, 0) is (1.5, -1.5) from the middle, which turns back to
    // local (-1.5, -1.5), inside texel (0, 0).
    q.toTarget = RasterAffine::translate(2.0, 2.0) * RasterAffine{0.0, 1.0, -1.0, 0.0, 0.0, 0.0};
    r.drawQuad(q, src);
    EXPECT_EQ(at(img, 3, 0), numbered(0, 0));
    EXPECT_EQ(at(img, 3, 3), numbered(1, 0));
    EXPECT_EQ(at(img, 0, 3), numbered(1, 1));
    EXPECT_EQ(at(img, 0, 0), numbered(0, 1));
    EXPECT_EQ(r.pixelsWritten(), 16);
}

TEST(RasterCoverage, FlipsMirrorThePictureInPlace) {
    Image tex = numberedTexture(2, 2);
    RasterSource src = RasterSource::of(tex, FilterMode::Point);
    struct Case { bool flipX, flipY; Px bottomLeft; };
    // Each texel covers 2 x 2 pixels, so the quad's bottom-left pixel alone tells which texel
    // landed in that corner and thus which axes were mirrored.
    for (Case c : {Case{false, false, numbered(0, 0)}, Case{true, false, numbered(1, 0)},
                   Case{false, true, numbered(0, 1)}, Case{true, true, numbered(1, 1)}}) {
        Image img = makeImage(6, 6);
        Rasterizer r(RasterTarget::of(img));
        RasterQuad q = pixelQuad(1, 1, 4, 4);
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        r.drawQuad(q, src);
        EXPECT_EQ(at(img, 1, 1), c.bottomLeft) << c.flipX << c.flipY;
        EXPECT_EQ(at(img, 0, 0).a, 0);  // still in place: the quad did not move
        EXPECT_EQ(r.pixelsWritten(), 16);
    }
}

TEST(RasterCoverage, AdjacentQuadsShareEdgesWithoutOverlapOrGap) {
    // Four quads in a 2 x 2 grid, drawn one by one with half alpha under an awkward rotation and
    // scale: every pixel of the whole is blended exactly once, as when drawn as one quad.
    // At 20.5 the inner edges and the shared corner run through pixel centres.
    struct Case { double shift, angle, sx; };
    std::vector<Case> cases;
    for (double shift : {20.0, 20.5})
        for (double angle : {0.0, 0.3, 1.1, -2.5})
            for (double sx : {7.3, -7.3}) cases.push_back({shift, angle, sx});  // mirrored too
    for (const Case& c : cases) {
        // The two axes have different scales, and a negative sx reverses the winding of the
        // outline, so the edge rule must hold for both orientations.
        RasterAffine m = RasterAffine::translate(c.shift, c.shift) * rotation(c.angle) * RasterAffine::scale(c.sx, 5.9);
        Image pieces = makeImage(40, 40, {0, 0, 0, 255});
        Image whole = makeImage(40, 40, {0, 0, 0, 255});
        Rasterizer rp(RasterTarget::of(pieces)), rw(RasterTarget::of(whole));
        for (int i = 0; i < 4; ++i) {
            RasterQuad q;
            // The pieces start at -1 or 0 on each axis: i = 1 is the lower right one at (0, -1), i
            // = 2 the upper left one at (-1, 0).
            q.local = Rect(static_cast<float>(i % 2) - 1.0f, static_cast<float>(i / 2) - 1.0f, 1.0f, 1.0f);
            q.toTarget = m;
            // Half alpha makes mistakes visible: white over black gives about 128 when drawn once,
            // about 192 when drawn twice and 0 in a gap.
            q.tint = Color(1.0f, 1.0f, 1.0f, 0.5f);
            rp.drawSolid(q);
        }
        RasterQuad q;
        q.local = Rect(-1.0f, -1.0f, 2.0f, 2.0f);
        q.toTarget = m;
        q.tint = Color(1.0f, 1.0f, 1.0f, 0.5f);
        rw.drawSolid(q);
        EXPECT_EQ(rp.pixelsWritten(), rw.pixelsWritten()) << c.shift << " " << c.angle << " " << c.sx;
        // The quad covers 14.6 * 11.8, about 172 pixels, so this rules out a match between two
        // nearly empty pictures. Equal counts could still hide an overlap offset by a gap, which
        // the image comparison below would catch.
        EXPECT_GT(rw.pixelsWritten(), 100);
        EXPECT_TRUE(pieces == whole) << c.shift << " " << c.angle << " " << c.sx;
    }
}

TEST(RasterCoverage, CentresOnAnEdgeGoToTheQuadRightOfOrAboveIt) {
    // Edges through pixel centres: x = 2.5 and y = 2.5.
    Image img = makeImage(6, 6);
    Rasterizer r(RasterTarget::of(img));
    struct Part { float x0, y0, x1, y1; Px color; };
    const Part parts[] = {{0.5f, 0.5f, 2.5f, 2.5f, {255, 0, 0, 255}}, {2.5f, 0.5f, 4.5f, 2.5f, {0, 255, 0, 255}},
                          {0.5f, 2.5f, 2.5f, 4.5f, {0, 0, 255, 255}}, {2.5f, 2.5f, 4.5f, 4.5f, {255, 255, 0, 255}}};
    // The colours are opaque, so a pixel drawn by two quads would simply show the later one. The
    // total of 16 is what proves that there was no overlap.
    for (const Part& p : parts) {
        RasterQuad q = pixelQuad(p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
        q.tint = Color(p.color.r / 255.0f, p.color.g / 255.0f, p.color.b / 255.0f, 1.0f);
        r.drawSolid(q);
    }
    // Centres 0.5 .. 3.5 lie in [0.5, 4.5): pixels 0..3 both ways, each drawn once.
    EXPECT_EQ(r.pixelsWritten(), 16);
    EXPECT_EQ(at(img, 0, 0), (Px{255, 0, 0, 255}));   // centres on the outer left and bottom edges are in
    EXPECT_EQ(at(img, 1, 1), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(img, 2, 0), (Px{0, 255, 0, 255}));   // centre 2.5 on the vertical edge: right quad
    EXPECT_EQ(at(img, 0, 2), (Px{0, 0, 255, 255}));   // centre 2.5 on the horizontal edge: upper quad
    EXPECT_EQ(at(img, 2, 2), (Px{255, 255, 0, 255}));
    EXPECT_EQ(at(img, 3, 3), (Px{255, 255, 0, 255}));
    EXPECT_EQ(at(img, 4, 3).a, 0);  // centres on the outer right and top edges are out
    EXPECT_EQ(at(img, 3, 4).a, 0);
}

TEST(RasterSampling, NearestAndBilinearWithClampAndRepeat) {
    // A black | white texture stretched over four pixels: centres at u·2 = 0.25, 0.75, 1.25, 1.75.
    Image tex = makeImage(2, 1);
    put(tex, 0, 0, {0, 0, 0, 255});
    put(tex, 1, 0, {255, 255, 255, 255});
    struct Case { FilterMode filter; TextureWrapMode wrap; int expected[4]; };
    // Texel centres lie at 0.5 and 1.5. The pixel at 0.75 is a quarter of the way from black to
    // white, 63.75 or 64, and the one at 1.25 three quarters, 191. At 0.25 Clamp has only black to
    // use, while Repeat takes a quarter of the white texel from the other side and gives 64.
    const Case cases[] = {
        {FilterMode::Point, TextureWrapMode::Clamp, {0, 0, 255, 255}},
        {FilterMode::Point, TextureWrapMode::Repeat, {0, 0, 255, 255}},
        {FilterMode::Bilinear, TextureWrapMode::Clamp, {0, 64, 191, 255}},
        // Repeat blends the outer halves with the opposite edge.
        {FilterMode::Bilinear, TextureWrapMode::Repeat, {64, 64, 191, 191}},
    };
    for (const Case& c : cases) {
        Image img = makeImage(4, 1);
        Rasterizer r(RasterTarget::of(img));
        r.drawQuad(pixelQuad(0, 0, 4, 1), RasterSource::of(tex, c.filter, c.wrap));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(img, x, 0), (Px{c.expected[x], c.expected[x], c.expected[x], 255}))
                << static_cast<int>(c.filter) << static_cast<int>(c.wrap) << " x " << x;
    }
}

TEST(RasterSampling, UvBeyondTheTextureFollowsTheWrapMode) {
    // uv 0..2 across 4 pixels of a 2 x 1 texture: Repeat shows it twice, Clamp stretches the edge.
    Image tex = numberedTexture(2, 1);
    struct Case { TextureWrapMode wrap; int texels[4]; };
    for (Case c : {Case{TextureWrapMode::Repeat, {0, 1, 0, 1}}, Case{TextureWrapMode::Clamp, {0, 1, 1, 1}}}) {
        Image img = makeImage(4, 1);
        Rasterizer r(RasterTarget::of(img));
        RasterQuad q = pixelQuad(0, 0, 4, 1);
        // The pixel centres fall at u = 0.25, 0.75, 1.25 and 1.75, which are texels 0, 1, 2 and 3
        // of a texture that has two. Repeat turns 2 and 3 into 0 and 1; Clamp holds both at 1.
        q.uv = Rect(0.0f, 0.0f, 2.0f, 1.0f);
        r.drawQuad(q, RasterSource::of(tex, FilterMode::Point, c.wrap));
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(img, x, 0), numbered(c.texels[x], 0)) << x;
    }
}

TEST(RasterBlending, TexelTimesTintBlendedWithStraightAlpha) {
    struct Case { const char* name; Px dst; Px texel; Color tint; Px expected; };
    // Colour is source * a + target * (1 - a). Red with alpha 128 over blue gives 128 red and 255
    // * 127 / 255 = 127 blue. Alpha adds up as a + target * (1 - a), so 128 over 128 gives 191.75,
    // or 192. Over a transparent pixel the colour is still mixed with the black stored there, so
    // white at alpha 128 ends as 128 and not 255.
    const Case cases[] = {
        {"opaque texel replaces", {0, 0, 255, 255}, {37, 91, 203, 255}, Color::white(), {37, 91, 203, 255}},
        {"half texel over blue", {0, 0, 255, 255}, {255, 0, 0, 128}, Color::white(), {128, 0, 127, 255}},
        {"tint alpha halves", {0, 0, 255, 255}, {255, 0, 0, 255}, Color(1.0f, 1.0f, 1.0f, 0.5f), {128, 0, 128, 255}},
        {"tint multiplies colour", {9, 9, 9, 255}, {200, 100, 50, 255}, Color(0.5f, 1.0f, 0.0f, 1.0f), {100, 100, 0, 255}},
        {"tinted opaque hides a see-through pixel", {50, 60, 70, 20}, {200, 100, 50, 255}, Color(0.5f, 1.0f, 0.0f, 1.0f),
         {100, 100, 0, 255}},
        {"bright tint clamps", {0, 0, 0, 255}, {200, 100, 50, 255}, Color(2.0f, 1.0f, 1.0f, 1.0f), {255, 100, 50, 255}},
        {"over transparent", {0, 0, 0, 0}, {255, 255, 255, 128}, Color::white(), {128, 128, 128, 128}},
        {"transparent texel keeps", {12, 34, 56, 78}, {255, 255, 255, 0}, Color::white(), {12, 34, 56, 78}},
        {"alpha over half alpha", {0, 0, 0, 128}, {0, 0, 0, 128}, Color::white(), {0, 0, 0, 192}},
    };
    for (const Case& c : cases) {
        Image tex = makeImage(1, 1, c.texel);
        Image img = makeImage(1, 1, c.dst);
        Rasterizer r(RasterTarget::of(img));
        RasterQuad q = pixelQuad(0, 0, 1, 1);
        q.tint = c.tint;
        r.drawQuad(q, RasterSource::of(tex, FilterMode::Point));
        EXPECT_EQ(at(img, 0, 0), c.expected) << c.name;
        EXPECT_EQ(r.pixelsWritten(), 1) << c.name;  // transparent pixels count as drawn too
    }
}

TEST(RasterClear, ClearsEverythingOrAPixelRegion) {
    Image img = makeImage(4, 4, {1, 2, 3, 4});
    Rasterizer r(RasterTarget::of(img));
    r.clear(Color(1.0f, 0.0f, 0.0f, 1.0f));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(img, x, y), (Px{255, 0, 0, 255}));
    // A clear replaces pixels and does not blend, otherwise the transparent colour would leave the
    // red as it was. The region spans x 1 to 3 and y 2 to 7, of which only rows 2 and 3 exist.
    r.clear(Color::clear(), Rect(1.0f, 2.0f, 2.0f, 5.0f));  // reaches past the top: cut
    EXPECT_EQ(at(img, 1, 2), (Px{0, 0, 0, 0}));
    EXPECT_EQ(at(img, 2, 3), (Px{0, 0, 0, 0}));
    EXPECT_EQ(at(img, 0, 2), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(img, 3, 2), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(img, 1, 1), (Px{255, 0, 0, 255}));
    EXPECT_EQ(r.pixelsWritten(), 0);
}

TEST(RasterSliced, CornersKeepTheirTexelsAndEdgesStretchOneWay) {
    // An 8 x 8 texture with 2-texel borders on a 20 x 12 quad, one texel per pixel.
    Image tex = numberedTexture(8, 8);
    Image img = makeImage(20, 12);
    Rasterizer r(RasterTarget::of(img));
    // The borders take 2 pixels on each side, which leaves 16 x 8 pixels for the 4 x 4 middle
    // texels: 4 pixels per texel across and 2 up.
    r.drawSliced(pixelQuad(0, 0, 20, 12), RasterSource::of(tex, FilterMode::Point), {2, 2, 2, 2}, 1.0f);
    EXPECT_EQ(r.pixelsWritten(), 240);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(at(img, x, y), numbered(x, y));                  // bottom-left
            EXPECT_EQ(at(img, 18 + x, y), numbered(6 + x, y));         // bottom-right
            EXPECT_EQ(at(img, x, 10 + y), numbered(x, 6 + y));         // top-left
            EXPECT_EQ(at(img, 18 + x, 10 + y), numbered(6 + x, 6 + y));  // top-right
        }
    // Bottom edge: rows keep their texel row, columns come from the middle texels.
    for (int x = 2; x < 18; ++x) {
        // Row 1 lies in the bottom border, so its green stays that of texel row 1 while red moves
        // through the stretched columns 2 to 5.
        Px p = at(img, x, 1);
        EXPECT_EQ(p.g, numbered(0, 1).g) << x;
        EXPECT_GE(p.r, numbered(2, 0).r) << x;
        EXPECT_LE(p.r, numbered(5, 0).r) << x;
    }
    EXPECT_EQ(at(img, 2, 6).r, numbered(2, 0).r);   // centre starts at texel column 2
    EXPECT_EQ(at(img, 17, 6).r, numbered(5, 0).r);  // and ends at 5
}

TEST(RasterSliced, BordersShrinkWhenTheQuadIsTooSmall) {
    // 3 x 3 pixels for two 2-texel borders: each border gets 1.5 pixels and keeps its 2 texels.
    Image tex = numberedTexture(8, 8);
    Image img = makeImage(3, 3);
    Rasterizer r(RasterTarget::of(img));
    // The far border starts at 1.5, so the middle part has no width left. Centre 0.5 maps to 0.5 /
    // 1.5 * 2 = 0.67, texel 0, and centre 2.5 maps to 6 + 1.33, texel 7.
    r.drawSliced(pixelQuad(0, 0, 3, 3), RasterSource::of(tex, FilterMode::Point), {2, 2, 2, 2}, 1.0f);
    EXPECT_EQ(r.pixelsWritten(), 9);
    EXPECT_EQ(at(img, 0, 0), numbered(0, 0));
    EXPECT_EQ(at(img, 1, 1), numbered(6, 6));  // centre 1.5 starts the far border
    EXPECT_EQ(at(img, 2, 2), numbered(7, 7));
}

TEST(RasterSliced, SlicesUnderRotationDrawEachPixelOnce) {
    // With a plain white texture both ways of drawing sample the same colour everywhere, so any
    // difference comes from coverage at the seams between slices.
    Image tex = makeImage(8, 8, {255, 255, 255, 255});
    RasterQuad q;
    q.local = Rect(-10.0f, -6.0f, 20.0f, 12.0f);
    q.toTarget = RasterAffine::translate(25.0, 25.0) * rotation(0.7) * RasterAffine::scale(1.3, 1.7);
    q.tint = Color(1.0f, 1.0f, 1.0f, 0.5f);
    Image sliced = makeImage(50, 50, {0, 0, 0, 255}), simple = makeImage(50, 50, {0, 0, 0, 255});
    Rasterizer rs(RasterTarget::of(sliced)), rq(RasterTarget::of(simple));
    // Uneven, partly fractional borders put the inner seams at irregular places under the
    // rotation, and half alpha shows any pixel that two slices both draw.
    rs.drawSliced(q, RasterSource::of(tex), {2.5f, 1.0f, 3.0f, 2.0f}, 1.0f);
    rq.drawQuad(q, RasterSource::of(tex));
    EXPECT_EQ(rs.pixelsWritten(), rq.pixelsWritten());
    EXPECT_TRUE(sliced == simple);
}

TEST(RasterTiled, RepeatsTheSpriteAndCutsTheLastTiles) {
    Image tex = numberedTexture(2, 2);
    Image img = makeImage(5, 3);
    Rasterizer r(RasterTarget::of(img));
    // At scale 1 a tile is 2 x 2 pixels, so the quad holds 2.5 tiles across and 1.5 up. Tiling
    // starts at the bottom-left corner, which leaves the cut tiles at the right and top.
    r.drawTiled(pixelQuad(0, 0, 5, 3), RasterSource::of(tex, FilterMode::Point), 1.0f);
    EXPECT_EQ(r.pixelsWritten(), 15);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(at(img, x, y), numbered(x % 2, y % 2)) << x << ", " << y;
}

TEST(RasterTiled, TilesAPartOfTheTextureAtItsScale) {
    // Texels 1..2 of a 4 x 1 strip, two pixels per texel, over 10 pixels: 1 1 2 2 1 1 2 2 1 1.
    Image tex = numberedTexture(4, 1);
    Image img = makeImage(10, 1);
    Rasterizer r(RasterTarget::of(img));
    RasterQuad q = pixelQuad(0, 0, 10, 1);
    // On a strip of 4 texels, u from 0.25 to 0.75 selects texels 1 and 2. At two pixels per texel
    // a tile is 4 pixels wide, so 10 pixels hold two whole tiles and half of a third.
    q.uv = Rect(0.25f, 0.0f, 0.5f, 1.0f);
    r.drawTiled(q, RasterSource::of(tex, FilterMode::Point), 2.0f);
    const int texels[10] = {1, 1, 2, 2, 1, 1, 2, 2, 1, 1};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(at(img, x, 0).r, numbered(texels[x], 0).r) << x;
    EXPECT_EQ(r.pixelsWritten(), 10);  // the one row is half a tile high: cut, not skipped
}

TEST(RasterTiled, TooManyTilesDrawStretchedWithAWarning) {
    // Messages are captured and old ones dropped first, so the check below can only match a
    // warning from this test.
    Log::setCapture(true);
    Log::clear();
    Image tex = numberedTexture(2, 2);
    Image img = makeImage(4, 4);
    Rasterizer r(RasterTarget::of(img));
    // A tile would be 2 * 0.0001 = 0.0002 pixels wide, which means 20,000 tiles along each axis.
    // The picture is stretched over the quad once instead, so pixel (3, 3) shows texel (1, 1).
    r.drawTiled(pixelQuad(0, 0, 4, 4), RasterSource::of(tex, FilterMode::Point), 1e-4f);
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "tiles"));
    EXPECT_EQ(r.pixelsWritten(), 16);
    EXPECT_EQ(at(img, 0, 0), numbered(0, 0));
    EXPECT_EQ(at(img, 3, 3), numbered(1, 1));
    Log::clear();
}

TEST(RasterClipAndMask, ClipRectangleKeepsDrawsInside) {
    Image img = makeImage(8, 8);
    Rasterizer r(RasterTarget::of(img));
    // Position and size, not two corners: columns 2 to 5 and rows 3 to 4, which is 8 pixels.
    r.setClip(Rect(2.0f, 3.0f, 4.0f, 2.0f));
    r.drawSolid(pixelQuad(0, 0, 8, 8));
    EXPECT_EQ(r.pixelsWritten(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(at(img, x, y).a, inside ? 255 : 0) << x << ", " << y;
        }
    r.setClip(std::nullopt);
    // The count adds up over draws, so without the reset the next check would see 8 + 64 = 72.
    r.resetPixelCount();
    r.drawSolid(pixelQuad(0, 0, 8, 8));
    EXPECT_EQ(r.pixelsWritten(), 64);
}

TEST(RasterClipAndMask, MaskCoversWhereAlphaExceedsTheCutoff) {
    // Mask sprite over 4 x 1 pixels with alphas 0.1, 0.2 (not above the cutoff), 0.3 and 1.
    Image maskTex = makeImage(4, 1);
    // As fractions of 255 these are about 0.10, exactly 0.2, about 0.30 and 1. The second sits on
    // the cutoff and must stay uncovered, which fixes the comparison as strictly greater.
    const int alphas[4] = {26, 51, 77, 255};
    for (int x = 0; x < 4; ++x) put(maskTex, x, 0, {0, 0, 0, alphas[x]});
    Image img = makeImage(4, 1);
    Rasterizer r(RasterTarget::of(img));
    RasterMask mask(4, 1);
    RasterQuad mq = pixelQuad(0, 0, 4, 1);
    mq.tint = Color(1.0f, 1.0f, 1.0f, 0.0f);  // colour plays no part in a mask
    // Drawing into a mask marks coverage only and leaves the target image alone, which is why the
    // count of written pixels stays 0.
    r.drawIntoMask(mask, mq, RasterSource::of(maskTex, FilterMode::Point));
    EXPECT_EQ(mask.coveredCount(), 2u);
    EXPECT_EQ(r.pixelsWritten(), 0);

    struct Case { RasterMaskMode mode; bool drawn[4]; };
    // With None the mask is attached but ignored. The two other modes must be exact opposites, so
    // each pixel is drawn by one of them and not by the other.
    for (Case c : {Case{RasterMaskMode::None, {true, true, true, true}},
                   Case{RasterMaskMode::VisibleInside, {false, false, true, true}},
                   Case{RasterMaskMode::VisibleOutside, {true, true, false, false}}}) {
        Image out = makeImage(4, 1);
        Rasterizer d(RasterTarget::of(out));
        d.setMask(&mask, c.mode);
        d.drawSolid(pixelQuad(0, 0, 4, 1));
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(out, x, 0).a == 255, c.drawn[x]) << static_cast<int>(c.mode) << " " << x;
    }
}

TEST(RasterClipAndMask, MasksAddUpAndAMissingMaskCoversNothing) {
    Image tex = makeImage(1, 1, {255, 255, 255, 255});
    Image img = makeImage(6, 1);
    Rasterizer r(RasterTarget::of(img));
    RasterMask mask(6, 1);
    // The second draw adds to the first and does not replace it, so the mask ends up covering
    // columns 0, 1, 4 and 5.
    r.drawIntoMask(mask, pixelQuad(0, 0, 2, 1), RasterSource::of(tex));
    r.drawIntoMask(mask, pixelQuad(4, 0, 2, 1), RasterSource::of(tex));
    EXPECT_TRUE(mask.covered(0, 0) && mask.covered(1, 0) && mask.covered(4, 0) && mask.covered(5, 0));
    // Columns 6 and -1 lie outside the mask and must read as not covered, without an error.
    EXPECT_FALSE(mask.covered(2, 0) || mask.covered(3, 0) || mask.covered(6, 0) || mask.covered(-1, 0));

    // A null mask acts like an empty one: nothing is inside it, so VisibleInside hides everything,
    // and everything is outside it, so VisibleOutside draws all 6 pixels.
    r.setMask(nullptr, RasterMaskMode::VisibleInside);
    r.drawSolid(pixelQuad(0, 0, 6, 1));
    EXPECT_EQ(r.pixelsWritten(), 0);
    r.setMask(nullptr, RasterMaskMode::VisibleOutside);
    r.drawSolid(pixelQuad(0, 0, 6, 1));
    EXPECT_EQ(r.pixelsWritten(), 6);
}

TEST(RasterRobustness, BadQuadsAndEmptyBuffersDrawNothing) {
    Image tex = makeImage(1, 1, {255, 255, 255, 255});
    Image img = makeImage(4, 4);
    // A copy to compare with at the end, because the pixel count alone would not reveal a write
    // that was not counted.
    const Image before = img;
    Rasterizer r(RasterTarget::of(img));
    const double nan = std::nan("");
    RasterQuad degenerate = pixelQuad(0, 0, 4, 4);
    // A zero y scale flattens the quad to a line, and such a transform has no inverse to lead from
    // a pixel back to the texture.
    degenerate.toTarget = RasterAffine::scale(1.0, 0.0);
    RasterQuad notFinite = pixelQuad(0, 0, 4, 4);
    notFinite.toTarget.tx = nan;
    RasterQuad huge = pixelQuad(0, 0, 4, 4);
    huge.toTarget = RasterAffine::scale(1e6, 1e6);
    // One quad has no width, one is flattened and one is placed at NaN. All three draw calls must
    // turn each of them away by themselves.
    for (const RasterQuad& q : {pixelQuad(1, 1, 0, 2), degenerate, notFinite}) {
        r.drawQuad(q, RasterSource::of(tex));
        r.drawSliced(q, RasterSource::of(tex), {1, 1, 1, 1}, 1.0f);
        r.drawTiled(q, RasterSource::of(tex), 1.0f);
    }
    r.drawQuad(pixelQuad(0, 0, 4, 4), RasterSource{});  // no pixels to sample
    // A scale of 0 would make tiles of no size, and dividing the quad by that size would give no
    // usable tile count.
    r.drawTiled(pixelQuad(0, 0, 4, 4), RasterSource::of(tex), 0.0f);
    EXPECT_EQ(r.pixelsWritten(), 0);
    EXPECT_TRUE(img == before);

    // The quad is 4,000,000 pixels wide, so the work must be limited to the 16 pixels of the
    // target and not follow the size of the quad.
    r.drawQuad(huge, RasterSource::of(tex));  // far larger than the target: just the target
    EXPECT_EQ(r.pixelsWritten(), 16);

    // A default image has no pixels, so clearing and drawing must both accept an empty target and
    // do nothing.
    Image empty;
    Rasterizer none(RasterTarget::of(empty));
    none.clear(Color::white());
    none.drawSolid(pixelQuad(0, 0, 4, 4));
    EXPECT_EQ(none.pixelsWritten(), 0);

    // A 2 x 2 image needs 16 bytes and this one holds 3. Its views come out empty, so nothing
    // reads or writes past the end of the buffer through them.
    Image wrongSize{2, 2, std::vector<uint8_t>(3)};
    EXPECT_TRUE(RasterTarget::of(wrongSize).empty());
    EXPECT_TRUE(RasterSource::of(wrongSize).empty());
}

TEST(RasterViews, TextureViewsShareThePixelsAndSamplingSettings) {
    Texture tex(2, 2, "t");
    tex.setPixel32(1, 0, Color32(9, 8, 7, 255));  // bottom-right
    tex.setFilterMode(FilterMode::Point);
    tex.setWrapMode(TextureWrapMode::Repeat);
    // Given a Texture, the view takes filter and wrap mode from it, whereas the Image form used
    // above gets them as arguments.
    RasterSource src = RasterSource::of(tex);
    EXPECT_EQ(src.filter, FilterMode::Point);
    EXPECT_EQ(src.wrap, TextureWrapMode::Repeat);

    // The rasteriser writes straight into the texture's own pixels, so getPixel32 sees the result
    // below without any copying back.
    Texture target(3, 3, "target");
    Rasterizer r(RasterTarget::of(target));
    RasterQuad q = pixelQuad(1, 0, 2, 2);
    // The single texel is stretched over columns 1 to 2 and rows 0 to 1, so (2, 0) and (1, 1) both
    // show it and (0, 0) stays transparent.
    q.uv = Rect(0.5f, 0.0f, 0.5f, 0.5f);  // just the bottom-right texel
    r.drawQuad(q, src);
    EXPECT_EQ(target.getPixel32(2, 0).r, 9);
    EXPECT_EQ(target.getPixel32(1, 1).g, 8);
    EXPECT_EQ(target.getPixel32(0, 0).a, 0);
}

}  // namespace
}  // namespace platform
