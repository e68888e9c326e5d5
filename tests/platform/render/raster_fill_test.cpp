// Filled quads (horizontal, vertical and radial cuts), repeatable output and the headless back end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/Image.h"
#include "platform/render/Rasterizer.h"

namespace platform {
namespace {

// The vector starts out zeroed, so every pixel is fully transparent. The check in drawn() relies
// on that.
Image blank(int w, int h) { return Image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)}; }

// Rows are stored from the top while y counts from the bottom. In a 10 x 10 image (2, 9) is in
// stored row 0, and its alpha is byte 2 * 4 + 3 = 11. There is no range check, so x and y must lie
// inside the image.
bool drawn(const Image& img, int x, int y) { return img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4 + 3] != 0; }

struct P { int x, y; };

// The points probe both sides of the cut, and the count, where given, pins its exact size. The
// values in a fill are method, origin, amount and clockwise, in that order.
struct FillCase {
    const char* name;
    RasterFill fill;
    std::vector<P> filled;
    std::vector<P> empty;
    int64_t count = -1;  // -1: not checked (the cut runs through pixel centres)
};

// Each fill goes onto a 10 x 10 target, where one column or row is a tenth of the quad. A pixel is
// judged by its centre: 0.3 from the left cuts at x = 3 and takes the centres 0.5, 1.5 and 2.5, so
// 30 pixels. The vertical 0.55 cuts at 5.5 and still takes in row 5, so 60.
TEST(RasterFilled, EachMethodCutsTheQuadAsExpected) {
    using M = RasterFillMethod;
    const FillCase cases[] = {
        {"horizontal from left", {M::Horizontal, 0, 0.3f, true}, {{0, 5}, {2, 9}}, {{3, 5}, {9, 0}}, 30},
        {"horizontal from right", {M::Horizontal, 1, 0.3f, true}, {{7, 5}, {9, 0}}, {{6, 5}, {0, 0}}, 30},
        {"vertical from bottom", {M::Vertical, 0, 0.55f, true}, {{5, 0}, {5, 5}}, {{5, 6}, {0, 9}}, 60},
        {"vertical from top", {M::Vertical, 1, 0.5f, false}, {{5, 5}, {0, 9}}, {{5, 4}, {9, 0}}, 50},
        {"nothing at 0", {M::Radial360, 0, 0.0f, true}, {}, {{5, 5}, {0, 0}}, 0},
        {"everything at 1", {M::Radial90, 2, 1.0f, false}, {{0, 0}, {9, 9}, {0, 9}}, {}, 100},
        {"amount above 1 clamps", {M::Vertical, 0, 7.0f, true}, {{0, 9}}, {}, 100},
        // Radial90 from the bottom-left corner: clockwise starts along the left edge.
        {"radial90 bottom-left cw", {M::Radial90, 0, 0.5f, true}, {{1, 8}, {0, 3}}, {{8, 1}, {3, 0}}},
        {"radial90 bottom-left ccw", {M::Radial90, 0, 0.5f, false}, {{8, 1}, {3, 0}}, {{1, 8}, {0, 3}}},
        {"radial90 top-right cw", {M::Radial90, 2, 0.2f, true}, {{9, 0}, {9, 5}}, {{0, 9}, {5, 9}}},
        {"radial180 bottom cw", {M::Radial180, 0, 0.5f, true}, {{2, 5}, {0, 0}}, {{7, 5}, {9, 0}}, 50},
        {"radial180 bottom ccw", {M::Radial180, 0, 0.5f, false}, {{7, 5}, {9, 0}}, {{2, 5}, {0, 0}}, 50},
        {"radial180 left cw", {M::Radial180, 1, 0.5f, true}, {{5, 9}, {0, 7}}, {{5, 0}, {0, 2}}, 50},
        // Radial360 from the bottom: a clockwise quarter is the bottom-left quadrant.
        {"radial360 bottom cw quarter", {M::Radial360, 0, 0.25f, true}, {{2, 2}, {4, 0}}, {{7, 2}, {2, 7}, {7, 7}}, 25},
        {"radial360 bottom ccw quarter", {M::Radial360, 0, 0.25f, false}, {{7, 2}, {5, 0}}, {{2, 2}, {2, 7}, {7, 7}}, 25},
        {"radial360 top cw three quarters", {M::Radial360, 2, 0.75f, true}, {{7, 7}, {7, 2}, {2, 2}}, {{2, 7}}, 75},
        {"radial360 left cw half", {M::Radial360, 3, 0.5f, true}, {{5, 8}, {0, 9}}, {{5, 1}, {0, 0}}, 50},
        {"radial360 right ccw eighth", {M::Radial360, 1, 0.125f, false}, {{9, 6}, {9, 8}}, {{8, 9}, {9, 3}, {6, 9}}},
        {"unknown origin reads 0", {M::Horizontal, 9, 0.3f, true}, {{0, 5}}, {{9, 5}}, 30},
    };
    // The only texel is opaque, so a pixel left transparent was left out by the cut and not by the
    // texture.
    Image white{1, 1, {255, 255, 255, 255}};
    for (const FillCase& c : cases) {
        Image img = blank(10, 10);
        Rasterizer r(RasterTarget::of(img));
        RasterQuad q;
        // The quad keeps its default transform, and the cases that expect 100 pixels show that it
        // then covers the target exactly.
        q.local = Rect(0.0f, 0.0f, 10.0f, 10.0f);
        r.drawFilled(q, RasterSource::of(white), c.fill);
        for (P p : c.filled) EXPECT_TRUE(drawn(img, p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
        for (P p : c.empty) EXPECT_FALSE(drawn(img, p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
        if (c.count >= 0) {
            EXPECT_EQ(r.pixelsWritten(), c.count) << c.name;
        }
    }
}

// The cut belongs to the quad's own axes, not the target's. The turn sends local x to target y, so
// the filled 40 percent, local x from -5 to -1, becomes target rows 0 to 3: 40 pixels, with (5, 3)
// inside and (5, 4) outside.
TEST(RasterFilled, TheCutFollowsTheQuadThroughItsTransform) {
    // A horizontal fill of a quad turned a quarter counter-clockwise fills from the bottom up.
    Image white{1, 1, {255, 255, 255, 255}};
    Image img = blank(10, 10);
    Rasterizer r(RasterTarget::of(img));
    RasterQuad q;
    q.local = Rect(-5.0f, -5.0f, 10.0f, 10.0f);
    // The right-hand factor applies first: the quad turns about its centre at the origin and then
    // moves to the middle of the target. In the other order it would land off the target.
    q.toTarget = RasterAffine::translate(5.0, 5.0) * RasterAffine{0.0, 1.0, -1.0, 0.0, 0.0, 0.0};
    r.drawFilled(q, RasterSource::of(white), {RasterFillMethod::Horizontal, 0, 0.4f, true});
    EXPECT_EQ(r.pixelsWritten(), 40);
    EXPECT_TRUE(drawn(img, 5, 3));
    EXPECT_FALSE(drawn(img, 5, 4));
}

TEST(RasterFilled, RadialAmountsGrowMonotonically) {
    // Each larger amount covers every pixel a smaller one did, for every method and direction.
    Image white{1, 1, {255, 255, 255, 255}};
    // The methods are counted as numbers and cast at the draw, so this loop depends on the
    // numbering of RasterFillMethod.
    for (int method = 2; method <= 4; ++method)
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                // Nothing counts as drawn before the first amount, so that one can only fail by
                // drawing no pixels at all.
                std::vector<uint8_t> previous(16 * 16, 0);
                int64_t previousCount = 0;
                for (float amount : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
                    Image img = blank(16, 16);
                    Rasterizer r(RasterTarget::of(img));
                    RasterQuad q;
                    q.local = Rect(0.0f, 0.0f, 16.0f, 16.0f);
                    r.drawFilled(q, RasterSource::of(white), {static_cast<RasterFillMethod>(method), origin, amount, clockwise});
                    for (int i = 0; i < 16 * 16; ++i) {
                        bool now = img.rgba[static_cast<size_t>(i) * 4 + 3] != 0;
                        // This fails only for a pixel that a smaller amount drew and this one did
                        // not.
                        EXPECT_TRUE(now || !previous[i]) << method << " " << origin << " " << clockwise << " " << amount;
                        previous[i] = now;
                    }
                    // Covering the old pixels is not enough: each step must add at least one, or
                    // an amount that changed nothing would pass.
                    EXPECT_GT(r.pixelsWritten(), previousCount);
                    previousCount = r.pixelsWritten();
                }
                // The last amount is 1, which must fill all 16 * 16 pixels. The amounts must stay
                // in rising order for this and for the checks above.
                EXPECT_EQ(previousCount, 256);
            }
}

// A scene using every kind of draw: textured rotated quads in both filters, a slice, tiles, a
// radial fill, a clip and a mask.
Image drawScene() {
    Image tex = blank(5, 3);
    // The alpha bytes vary too, so the draws blend with what lies beneath them.
    for (size_t i = 0; i < tex.rgba.size(); ++i) tex.rgba[i] = static_cast<uint8_t>((i * 37 + 11) % 256);
    Image img = blank(64, 48);
    Rasterizer r(RasterTarget::of(img));
    r.clear(Color(0.2f, 0.3f, 0.4f, 1.0f));
    RasterQuad q;
    q.local = Rect(-3.0f, -2.0f, 6.0f, 4.0f);
    // The quad is scaled differently on each axis, turned by 0.4 radians about its local origin
    // and then moved, so its edges cross the pixel grid at a slant.
    q.toTarget = RasterAffine::translate(30.3, 20.7) * RasterAffine{std::cos(0.4) * 5.1, std::sin(0.4) * 5.1, -std::sin(0.4) * 3.2,
                                                                    std::cos(0.4) * 3.2, 0.0, 0.0};
    q.tint = Color(0.9f, 0.8f, 1.0f, 0.7f);
    r.drawQuad(q, RasterSource::of(tex, FilterMode::Bilinear, TextureWrapMode::Repeat));
    q.flipX = true;
    // Multiplying on the left moves the quad in target space, after its turn and scale: the origin
    // goes from (30.3, 20.7) to (40.3, 30.7).
    q.toTarget = RasterAffine::translate(10.0, 10.0) * q.toTarget;
    r.drawQuad(q, RasterSource::of(tex, FilterMode::Point));
    r.drawSliced(q, RasterSource::of(tex), {1.0f, 1.0f, 1.0f, 1.0f}, 0.3f);
    r.drawTiled(q, RasterSource::of(tex), 0.37f);
    RasterMask mask(64, 48);
    r.drawIntoMask(mask, q, RasterSource::of(tex));
    // The mask and the clip are set only now, so the draws above ran without them and the radial
    // fill alone is held to both. The mask is passed by address and must stay alive through that
    // draw.
    r.setMask(&mask, RasterMaskMode::VisibleOutside);
    r.setClip(Rect(5.5f, 3.25f, 40.0f, 30.0f));
    r.drawFilled(q, RasterSource::of(tex), {RasterFillMethod::Radial360, 1, 0.37f, false});
    return img;
}

TEST(RasterDeterminism, IdenticalRunsGiveIdenticalBytes) {
    Image first = drawScene();
    Image second = drawScene();
    EXPECT_TRUE(first == second);
    // The scene really drew something beyond the clear colour.
    Image cleared = blank(64, 48);
    // The size and colour must match those in drawScene(), or the images would differ even if the
    // scene drew nothing.
    Rasterizer(RasterTarget::of(cleared)).clear(Color(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_FALSE(first == cleared);
}

// Calls go through the base interface, as a program would make them, while the concrete object is
// used to look at what was kept.
TEST(HeadlessBackend, KeepsTheLastFrameAndWantsNoScreen) {
    HeadlessBackend headless;
    RenderBackend& backend = headless;
    EXPECT_FALSE(backend.wantsScreen());
    EXPECT_TRUE(headless.lastFrame().empty());
    EXPECT_EQ(headless.presentCount(), 0);

    Image frame = blank(2, 1);
    frame.rgba[0] = 200;
    backend.present(frame);
    frame.rgba[0] = 1;  // the back end keeps its own copy
    Image second = blank(3, 2);
    // The caller's byte is 1 by now, so reading 200 proves that the frame was copied when
    // presented.
    EXPECT_EQ(headless.lastFrame().rgba[0], 200);
    backend.present(second);
    // The second frame has another size, so the kept picture must be replaced whole, dimensions
    // included.
    EXPECT_TRUE(headless.lastFrame() == second);
    EXPECT_EQ(headless.presentCount(), 2);

    InputState input;
    backend.pollInput(input);  // nothing to feed without a window
    EXPECT_EQ(input.pendingEventCount(), 0u);
}

}  // namespace
}  // namespace platform
