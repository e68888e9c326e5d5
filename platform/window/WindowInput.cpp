/*
 * Turns SDL events into the game's touches, mouse moves, keys and text. Window events change the
 * stored size and rebuild the fit, through which pointer events become screen positions. The mouse
 * and the fingers share one set of touch ids: the mouse uses 0, and a finger takes the lowest id
 * free. A touch has to begin on the screen, but once begun it is followed to its end, held at the
 * screen's edge when the pointer leaves it.
 */
#include "platform/window/WindowInput.h"

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <optional>

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"

namespace platform {

namespace {

// The keys the game knows; everything else is not passed on.
std::optional<KeyCode> keyCodeOf(SDL_Keycode key) {
    // Counts on KeyCode having its letters and digits in unbroken order, as SDL has: SDLK_c
    // becomes A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        default: return std::nullopt;
    }
}

}  // namespace

WindowInput::WindowInput(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
    : m_screenWidth(screenWidth), m_screenHeight(screenHeight), m_windowWidth(windowWidth), m_windowHeight(windowHeight) {
    refit();
}

void WindowInput::setScreenSize(int width, int height) {
    if (width == m_screenWidth && height == m_screenHeight) return;
    m_screenWidth = width;
    m_screenHeight = height;
    refit();
}

// Must follow each change of a size, or pointer events would be mapped through the old view.
void WindowInput::refit() { m_fit = WindowFit(m_screenWidth, m_screenHeight, m_windowWidth, m_windowHeight); }

void WindowInput::handle(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_QUIT: m_closeRequested = true; break;
        case SDL_WINDOWEVENT: windowEvent(event.window); break;
        case SDL_MOUSEBUTTONDOWN: mouseButton(event.button, true, input); break;
        case SDL_MOUSEBUTTONUP: mouseButton(event.button, false, input); break;
        case SDL_MOUSEMOTION: mouseMotion(event.motion, input); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(event.tfinger, input); break;
        case SDL_KEYDOWN: key(event.key, true, input); break;
        case SDL_KEYUP: key(event.key, false, input); break;
        case SDL_TEXTINPUT: input.typeText(event.text.text); break;
        default: break;
    }
}

void WindowInput::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // A size of 0 makes the view empty, and pointer events then have no position until the
            // window has a size again.
            m_windowWidth = std::max(0, e.data1);
            m_windowHeight = std::max(0, e.data2);
            refit();
            break;
        case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: m_minimised = false; break;
        case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
        default: break;
    }
}

void WindowInput::mouseButton(const SDL_MouseButtonEvent& e, bool down, InputState& input) {
    // SDL also reports touches as mouse events under this id. finger handles them already, so
    // without this a tap would count twice.
    if (e.which == SDL_TOUCH_MOUSEID) return;
    if (e.button == SDL_BUTTON_X1) {  // the mouse's back button
        if (down) input.keyDown(KeyCode::Escape);
        else input.keyUp(KeyCode::Escape);
        return;
    }
    if (e.button != SDL_BUTTON_LEFT) return;
    const std::optional<Vector2> at = m_fit.screenPointAtPixel(e.x, e.y);
    if (down) {
        // Touch 0 may already be a finger's; then the mouse waits for the next press.
        if (m_mouseTouching || idInUse(0) || !at || !m_fit.onScreen(*at)) return;
        m_mouseTouching = true;
        m_mouseLast = *at;
        input.touchBegin(0, *at);
        return;
    }
    // The press was refused, on a black bar for instance, so its release must not end a touch that
    // never began.
    if (!m_mouseTouching) return;
    m_mouseTouching = false;
    // The touch ends even when there is no position now; the last known one serves.
    if (at) m_mouseLast = m_fit.clampToScreen(*at);
    input.touchEnd(0, m_mouseLast);
}

void WindowInput::mouseMotion(const SDL_MouseMotionEvent& e, InputState& input) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const std::optional<Vector2> at = m_fit.screenPointAtPixel(e.x, e.y);
    if (!at) return;
    if (!m_mouseTouching) {
        if (!idInUse(0)) input.mouseMove(*at);  // a finger on touch 0 drives the mouse meanwhile
        return;
    }
    // A drag past the edge goes on along it, so the game gets no position off the screen.
    m_mouseLast = m_fit.clampToScreen(*at);
    input.touchMove(0, m_mouseLast);
}

void WindowInput::finger(const SDL_TouchFingerEvent& e, InputState& input) {
    // Finger positions are fractions of the window.
    const std::optional<Vector2> at =
        m_fit.screenPoint(e.x * static_cast<float>(m_windowWidth), e.y * static_cast<float>(m_windowHeight));
    // SDL's finger id is looked up here, and the game gets the small id stored beside it.
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.sdl == e.fingerId; });
    if (e.type == SDL_FINGERDOWN) {
        // A finger that lands outside the screen is not stored, so its later motion and lifting
        // find nothing and are dropped. One already stored does not begin again.
        if (it != m_fingers.end() || !at || !m_fit.onScreen(*at)) return;
        // With the mouse on 0 and a finger on 1, the next finger gets 2. Once the finger on 1
        // lifts, 1 is given out again.
        int id = 0;
        while (idInUse(id)) ++id;
        m_fingers.push_back({e.fingerId, id, *at});
        input.touchBegin(id, *at);
        return;
    }
    if (it == m_fingers.end()) return;
    // Without a position, as when the view is empty, the finger keeps its last one.
    if (at) it->last = m_fit.clampToScreen(*at);
    if (e.type == SDL_FINGERMOTION) {
        input.touchMove(it->id, it->last);
        return;
    }
    // Comes before the erase, which makes `it` invalid.
    input.touchEnd(it->id, it->last);
    m_fingers.erase(it);
}

void WindowInput::key(const SDL_KeyboardEvent& e, bool down, InputState& input) {
    const std::optional<KeyCode> code = keyCodeOf(e.keysym.sym);
    if (!code) return;
    // Repeats of a held key stop here, so the game sees one keyDown for a press however long it
    // lasts.
    if (e.repeat != 0) {
        // A held backspace keeps deleting in the focused field.
        if (down && *code == KeyCode::Backspace) input.typeText("\b");
        return;
    }
    if (down) input.keyDown(*code);
    else input.keyUp(*code);
}

// Checks the mouse as well as the fingers, which keeps two pointers from driving one touch.
bool WindowInput::idInUse(int id) const {
    if (id == 0 && m_mouseTouching) return true;
    return std::any_of(m_fingers.begin(), m_fingers.end(), [id](const Finger& f) { return f.id == id; });
}

}  // namespace platform
