#include <gtest/gtest.h>

#include <cmath>

#include "app/WindowGuide.h"
#include "platform/window/WindowFit.h"

namespace {

using tovanest::WindowGuide;

// Where the guide says to point is where the window's input takes the pointer to be: the screen
// point under the centre of the logged pixel lies within one window pixel of the point the guide
// was asked about, on windows that show the screen scaled down, at its size and scaled up, with
// black bars beside or above and below it.
TEST(WindowGuide, TheLoggedPixelIsWhereThePointerMeetsTheScreenPoint) {
    struct Case {
        const char* what;
        int screenW, screenH, windowW, windowH;
    };
    const Case cases[] = {
        {"scaled down to the desktop", 1080, 1920, 576, 1024},
        {"at its size", 540, 960, 540, 960},
        {"bars beside it", 1080, 1920, 1280, 1024},
        {"bars above and below it, scaled up", 540, 960, 1200, 3000},
    };
    const platform::Vector2 points[] = {{0.5f, 0.5f}, {540.0f, 1500.0f}, {100.0f, 900.0f}, {539.0f, 959.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::WindowFit fit(c.screenW, c.screenH, c.windowW, c.windowH);
        const float screenPerPixel = static_cast<float>(c.screenW) / static_cast<float>(fit.view().width);
        for (const platform::Vector2 p : points) {
            if (p.x > static_cast<float>(c.screenW) || p.y > static_cast<float>(c.screenH)) continue;
            const platform::Vector2 pixel = WindowGuide::WindowPixel(fit, p);
            ASSERT_GE(pixel.x, static_cast<float>(fit.view().x));
            ASSERT_GE(pixel.y, static_cast<float>(fit.view().y));
            ASSERT_LT(pixel.x, static_cast<float>(fit.view().x + fit.view().width));
            ASSERT_LT(pixel.y, static_cast<float>(fit.view().y + fit.view().height));
            const auto back = fit.screenPointAtPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
            ASSERT_TRUE(back);
            EXPECT_LE(std::abs(back->x - p.x), screenPerPixel) << p.x << "," << p.y;
            EXPECT_LE(std::abs(back->y - p.y), screenPerPixel) << p.x << "," << p.y;
        }
    }
    // A window that shows nothing has no pixel to point at.
    EXPECT_EQ(WindowGuide::WindowPixel(platform::WindowFit(1080, 1920, 0, 0), {10.0f, 10.0f}), platform::Vector2(-1.0f, -1.0f));
}

}  // namespace
