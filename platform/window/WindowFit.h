#pragma once

#include <optional>

#include "platform/scene/Vector2.h"

namespace platform {

// Where the game's screen sits in a window of another size: as large as fits, keeping the
// screen's aspect, centred, with black bars on the two other sides. All sizes are pixels; a
// zero or negative size on either side gives an empty view, never a division by zero.
class WindowFit {
public:
    struct View {
        int x = 0, y = 0;  // top left, in window pixels
        int width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const View&) const = default;
    };

    WindowFit() = default;
    WindowFit(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

    const View& view() const { return m_view; }
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

    // The screen position (pixels from the bottom left) under the centre of window pixel (x, y)
    // (rows from the top); nothing when the view is empty. Points outside the view map outside
    // the screen.
    std::optional<Vector2> screenPointAtPixel(int x, int y) const;
    // The same for a point in window coordinates (0, 0 is the top-left corner of the window).
    std::optional<Vector2> screenPoint(float x, float y) const;
    // Whether a screen position lies on the screen (edges included).
    bool onScreen(Vector2 position) const;
    // The position moved onto the screen.
    Vector2 clampToScreen(Vector2 position) const;

    // The size of a window for the screen on a desktop of the given size: the screen scaled
    // down (never up) to fit, keeping its aspect; at least 1 x 1 when the screen is not empty.
    static View windowSize(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight);

private:
    int m_screenWidth = 0, m_screenHeight = 0;
    View m_view;
};

}  // namespace platform
