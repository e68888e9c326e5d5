#pragma once

namespace platform {

// The screen of the current device profile, in pixels.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Height of the display cut-out at the top of the screen; 0 when there is none.
    static float cutoutHeight();
};

}  // namespace platform
