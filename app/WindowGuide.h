#pragma once

#include "platform/scene/Vector2.h"

namespace platform {
class Runtime;
class WindowFit;
}  // namespace platform

namespace tovanest {

// What the screen of a window run offers a person, logged in window pixels (the origin at the
// window's top-left corner, at the window's own scale, as the X pointer sees them), so that a
// driver outside the game can tap and drag where a person would:
// - "Window: UILogin shows BtnLogin at 288,746": each button a shown window offers (active,
//   interactable, its window taking input, and on top under its centre), logged once the
//   window's offer has stood still for a few frames and differs from the one logged last
//   ("Window: UILoading shows no button" when it offers none);
// - "Board: waits for the swap 3,5 -> 4,5 at 234,614 -> 288,614 (the tutorial's finger)": when the
//   board waits for a move, the swap the screen points at, as cells and pixels: the tutorial's
//   finger pair while a tutorial step waits for a drag, else the board's hint ("(the hint)");
// - "Tutorial: step 2 waits for a tap at 288,512": a tutorial step waiting for a tap, at its
//   target's centre (the screen's centre for a step that takes a tap anywhere).
// It only looks: it never presses or moves anything. Installed for window runs of developer
// builds.
class WindowGuide {
public:
    WindowGuide() = delete;

    // Watches the runtime's frames from now on; `fit` is the window's (it follows the window's
    // size) and must outlive the run.
    static void Install(platform::Runtime& runtime, const platform::WindowFit& fit);

    // The window pixel (column, row from the top) that shows a screen point (pixels from the
    // bottom left) under `fit`; (-1, -1) when the window shows nothing.
    static platform::Vector2 WindowPixel(const platform::WindowFit& fit, platform::Vector2 screen);
};

}  // namespace tovanest
