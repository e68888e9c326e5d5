#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <vector>

#include "platform/scene/Vector2.h"
#include "platform/window/WindowFit.h"

namespace platform {

class InputState;

// Turns a desktop window's events into what a phone would give the game, through the input
// injector:
// - the left mouse button and the mouse's moves are touch 0 (its moves with the button up only
//   move the mouse), in screen pixels from the bottom left, through the window's fit;
// - touch-screen fingers are touches too: each SDL finger gets the lowest finger id free at its
//   press (0 for the first, as on a phone) and keeps it until it lifts;
// - Escape, the keyboard's back key and the mouse's back button are the back key (Escape);
// - typed text goes to the focused input field.
// A press outside the screen's part of the window (on a black bar, or in a window of zero size)
// starts no touch; a touch dragged off the screen stays on its edge. Mouse events that SDL makes
// up from touches are dropped, since the touches come on their own.
//
// It also keeps what the window's events say of the window: its size, whether it is minimised,
// and whether it was asked to close.
class WindowInput {
public:
    WindowInput(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

    // One event; what it does to the input goes to `input` (and applies in its next frame).
    void handle(const SDL_Event& event, InputState& input);
    // The game's screen changed size (the device profile): the fit follows.
    void setScreenSize(int width, int height);

    const WindowFit& fit() const { return m_fit; }
    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }
    bool minimised() const { return m_minimised; }
    // The window's close button or the desktop's quit was seen (either, or both, count once).
    bool closeRequested() const { return m_closeRequested; }

private:
    struct Finger {
        SDL_FingerID sdl = 0;
        int id = 0;
        Vector2 last;
    };
    void windowEvent(const SDL_WindowEvent& e);
    void mouseButton(const SDL_MouseButtonEvent& e, bool down, InputState& input);
    void mouseMotion(const SDL_MouseMotionEvent& e, InputState& input);
    void finger(const SDL_TouchFingerEvent& e, InputState& input);
    void key(const SDL_KeyboardEvent& e, bool down, InputState& input);
    void refit();
    bool idInUse(int id) const;

    int m_screenWidth, m_screenHeight;
    int m_windowWidth, m_windowHeight;
    WindowFit m_fit;
    bool m_minimised = false;
    bool m_closeRequested = false;
    bool m_mouseTouching = false;  // the left button holds touch 0
    Vector2 m_mouseLast;
    std::vector<Finger> m_fingers;
};

}  // namespace platform
