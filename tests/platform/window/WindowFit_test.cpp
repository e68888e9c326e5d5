// Where the game's screen sits in windows of other sizes, and which screen pixels the window's
// pixels stand for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/WindowFit.h"

namespace platform {
namespace {

using View = WindowFit::View;

// The view takes the smaller of the two scales and is centred in what remains. For 1080 x 1920 in
// 1000 x 960 the height limits it to half size, so it is 540 wide with (1000 - 540) / 2 = 230 on
// the left. In 541 x 961 the width comes to 1080 * 961 / 1920 = 540.56 and is cut to 540.
TEST(WindowFit, KeepsTheScreensAspectCentredInAnyWindow) {
    struct Case {
        const char* name;
        int screenW, screenH, windowW, windowH;
        View expected;
    };
    const std::vector<Case> cases = {
        {"the screen's own size", 1080, 1920, 1080, 1920, {0, 0, 1080, 1920}},
        {"half size", 1080, 1920, 540, 960, {0, 0, 540, 960}},
        {"wider: bars left and right", 1080, 1920, 1000, 960, {230, 0, 540, 960}},
        {"taller: bars above and below", 1080, 1920, 540, 1200, {0, 120, 540, 960}},
        {"an odd size rounds down and stays inside", 1080, 1920, 541, 961, {0, 0, 540, 961}},
        {"a zero-width window", 1080, 1920, 0, 960, {0, 0, 0, 0}},
        {"a zero-height window", 1080, 1920, 540, 0, {0, 0, 0, 0}},
        {"a negative size", 1080, 1920, -5, -5, {0, 0, 0, 0}},
        {"an empty screen", 0, 0, 540, 960, {0, 0, 0, 0}},
        {"huge sizes do not overflow", 100000, 100000, 2000000000, 2000000000, {0, 0, 2000000000, 2000000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowFit fit(c.screenW, c.screenH, c.windowW, c.windowH);
        EXPECT_EQ(fit.view(), c.expected);
        // A window or screen without a usable size must give an all-zero view that also reports
        // itself empty.
        EXPECT_EQ(fit.view().empty(), c.expected.width == 0);
    }
}

TEST(WindowFit, MapsWindowPixelsToScreenPixelsFromTheBottomLeft) {
    const WindowFit half(1080, 1920, 540, 960);
    // Window y runs down and screen y runs up, so the centre (0.5, 0.5) doubles to (1, 1) and
    // flips to 1920 - 1 = 1919.
    EXPECT_EQ(half.screenPointAtPixel(0, 0), Vector2(1.0f, 1919.0f)) << "the top-left pixel's centre";
    EXPECT_EQ(half.screenPointAtPixel(539, 959), Vector2(1079.0f, 1.0f)) << "the bottom-right pixel's centre";
    EXPECT_EQ(half.screenPoint(270.0f, 480.0f), Vector2(540.0f, 960.0f)) << "the middle";

    const WindowFit barred(1080, 1920, 1000, 960);  // the screen from x = 230 to 770
    EXPECT_EQ(barred.screenPoint(230.0f, 960.0f), Vector2(0.0f, 0.0f));
    // A point on a bar still maps, only outside the screen: x is (100.5 - 230) * 2 = -259.
    // Clamping then moves x to 0 and leaves y alone.
    const auto onBar = barred.screenPointAtPixel(100, 100);
    ASSERT_TRUE(onBar.has_value());
    EXPECT_FALSE(barred.onScreen(*onBar));
    EXPECT_EQ(barred.clampToScreen(*onBar), Vector2(0.0f, onBar->y));

    const WindowFit none(1080, 1920, 0, 0);
    EXPECT_FALSE(none.screenPointAtPixel(0, 0).has_value()) << "a window of no size maps nothing";
}

// The tighter side sets the scale and the other is rounded down: on a 1920 x 1080 desktop the
// width is 1080 * 1080 / 1920 = 607.5, so 607. On a 1 x 1 desktop that would round to 0, hence the
// minimum of one pixel.
TEST(WindowFit, AWindowIsTheScreenScaledDownToFitTheDesktop) {
    struct Case {
        const char* name;
        int screenW, screenH, desktopW, desktopH;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"fits: its own size, never scaled up", 1080, 1920, 2560, 2048, 1080, 1920},
        {"too tall for a laptop", 1080, 1920, 1920, 1080, 607, 1080},
        {"too wide", 1920, 1080, 1280, 2000, 1280, 720},
        {"the desktop unknown", 1080, 1920, 0, 0, 1080, 1920},
        {"a tiny desktop keeps at least a pixel", 1080, 1920, 1, 1, 1, 1},
        {"an empty screen: no window size", 0, 1920, 1920, 1080, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const View size = WindowFit::windowSize(c.screenW, c.screenH, c.desktopW, c.desktopH);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

}  // namespace
}  // namespace platform
