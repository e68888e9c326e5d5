// The window's events as the game reads them: SDL mouse, touch, key, text and window events go
// in, frame by frame; the touches, the mouse and the keys of each frame come out.
#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_touch.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/window/WindowInput.h"

namespace platform {
namespace {

// The game's screen is a phone's, 1080 x 1920; the window shows it at half size, 540 x 960.
constexpr int kScreenW = 1080, kScreenH = 1920, kWindowW = 540, kWindowH = 960;

// Positions are window pixels counted from the top left. A `which` of 0 stands for an ordinary
// mouse, while SDL_TOUCH_MOUSEID marks the mouse events SDL makes up from touches.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e;
    // SDL_Event is a union, so it is zeroed first: fields the helper does not set then read as 0
    // instead of whatever was on the stack.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Down(int x, int y) { return Button(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event Up(int x, int y) { return Button(SDL_MOUSEBUTTONUP, x, y); }
// Only the absolute position is filled in; the relative motion fields stay 0, so the expected
// positions cannot come from them.
SDL_Event Move(int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// A finger at a fraction of the window, as SDL reports fingers.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    // The id is SDL's own and may be any number; the game's small touch ids are handed out by the
    // code under test. The position is a fraction from the top left, so (0.25, 0.75) is screen
    // (270, 480).
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    return e;
}
// For SDL_WINDOWEVENT_SIZE_CHANGED, data1 and data2 are the new width and height. The other window
// events used here leave both at 0.
SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}
// The key is given by its keycode, the meaning under the layout, and not by its scancode, which
// stays 0. SDL sets `repeat` to nonzero on presses that come from a key being held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}
SDL_Event Text(const char* text) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so a longer string is cut to fit and still ends
    // in a zero byte.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
}
SDL_Event Quit() {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    return e;
}

std::string Num(float v) {
    char buf[32];
    // Rounding to tenths hides float noise from the scaling, and %g drops trailing zeros, so
    // 1519.0 prints as "1519" and the expected strings stay short.
    std::snprintf(buf, sizeof buf, "%g", std::round(v * 10.0f) / 10.0f);
    return buf;
}

// What the game reads in a frame: "mouse X,Y" (with " held" while button 0 is down), then each
// touch as "finger Phase X,Y".
std::string ReadOut(const InputState& in) {
    std::string out = "mouse " + Num(in.mousePosition().x) + "," + Num(in.mousePosition().y);
    if (in.getMouseButton(0)) out += " held";
    // Touches print in the order the input lists them, not sorted by id. When a new finger takes
    // the freed id 0 while touch 1 is still down, it prints after touch 1.
    for (const Touch& t : in.touches()) {
        out += " | " + std::to_string(t.fingerId) + " " + toString(t.phase) + " " + Num(t.position.x) + "," +
               Num(t.position.y);
    }
    return out;
}

struct Frame {
    std::vector<SDL_Event> events;  // arriving before the frame
    std::string expected;
};

// A touch shows one phase per frame, so what happens between two frames may spill into the next. A
// press and release together read Began first and Ended a frame later; a move and release together
// read Moved, then Ended. The mouse follows touch 0, whether that came from the mouse button or a
// finger.
TEST(WindowInput, MouseAndFingersBecomeTheTouchesAPhoneWouldGive) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // At half size a window pixel's centre (x + 0.5, y + 0.5) is screen (2x + 1, 1919 - 2y).
    const std::vector<Case> cases = {
        {"a press and release between two frames: Began, then Ended",
         {{{Down(100, 200), Up(100, 200)}, "mouse 201,1519 held | 0 Began 201,1519"},
          {{}, "mouse 201,1519 | 0 Ended 201,1519"},
          {{}, "mouse 201,1519"}}},
        {"a drag across the scaling: the moves of a frame read as one, a still frame as Stationary",
         {{{Down(10, 10)}, "mouse 21,1899 held | 0 Began 21,1899"},
          {{Move(20, 10), Move(30, 10)}, "mouse 61,1899 held | 0 Moved 61,1899"},
          {{}, "mouse 61,1899 held | 0 Stationary 61,1899"},
          {{Move(30, 480), Up(30, 480)}, "mouse 61,959 held | 0 Moved 61,959"},
          {{}, "mouse 61,959 | 0 Ended 61,959"}}},
        {"moves with the button up move only the mouse",
         {{{Move(100, 200), Move(270, 480)}, "mouse 541,959"}}},
        {"other buttons and mouse events made up from touches start nothing",
         {{{Button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT),
            Button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Move(5, 5, SDL_TOUCH_MOUSEID)},
           "mouse 0,0"}}},
        {"fingers take the lowest free ids and keep them",
         {{{Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f)},
           "mouse 540,960 held | 0 Began 540,960 | 1 Began 270,480"},
          {{Finger(SDL_FINGERMOTION, 5, 0.5f, 0.75f), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)},
           "mouse 540,960 | 0 Ended 540,960 | 1 Moved 540,480"},
          {{Finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f)}, "mouse 0,1920 held | 1 Stationary 540,480 | 0 Began 0,1920"},
          {{Finger(SDL_FINGERUP, 1234, 0.1f, 0.1f)}, "mouse 0,1920 held | 1 Stationary 540,480 | 0 Stationary 0,1920"}}},
        {"the mouse waits while a finger holds touch 0",
         {{{Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Down(10, 10), Move(20, 20)},
           "mouse 540,960 held | 0 Began 540,960"},
          {{Up(20, 20)}, "mouse 540,960 held | 0 Stationary 540,960"}}},
        {"in a wider window a press on a black bar starts nothing; a drag off the screen stays on its edge",
         {{{Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 960), Down(100, 100)}, "mouse 0,0"},
          {{Down(300, 100)}, "mouse 141,1719 held | 0 Began 141,1719"},
          {{Move(2000, -50)}, "mouse 1080,1920 held | 0 Moved 1080,1920"},
          {{Up(-40, 2000)}, "mouse 0,0 | 0 Ended 0,0"}}},
        {"a window of zero size maps nothing and divides by nothing",
         {{{Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0), Down(10, 10), Move(20, 20),
            Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)},
           "mouse 0,0"}}},
        {"a touch held while the window shrinks to nothing ends where it was",
         {{{Down(10, 10)}, "mouse 21,1899 held | 0 Began 21,1899"},
          {{Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0), Move(30, 30), Up(30, 30)}, "mouse 21,1899 | 0 Ended 21,1899"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects live for the whole case, since held touches, finger ids and the window's
        // size must carry from one frame to the next; a new pair per case keeps cases apart.
        InputState input;
        WindowInput events(kScreenW, kScreenH, kWindowW, kWindowH);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            // Order matters within a frame: a size change applies to the events after it. At 1000
            // x 960 the screen starts at x = 230, so a press at 100 is on the bar, while one at
            // 300 maps to (300.5 - 230) * 2 = 141.
            for (const SDL_Event& e : c.frames[f].events) events.handle(e, input);
            // Events only gather until this call turns them into the frame's state, so it must
            // come after the frame's events and before the read-out.
            input.applyFrame(1.0f / 60.0f);
            EXPECT_EQ(ReadOut(input), c.frames[f].expected);
        }
    }
}

TEST(WindowInput, EscapeAndTheBackKeysAreTheBackKeyAndTextReachesTheFields) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        KeyCode down;             // read as pressed this frame (None: no key)
        std::string inputString;  // the frame's typed text
    };
    const std::vector<Case> cases = {
        {"Escape", {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, KeyCode::Escape, ""},
        {"the keyboard's back key", {Key(SDL_KEYDOWN, SDLK_AC_BACK)}, KeyCode::Escape, ""},
        {"the mouse's back button", {Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_X1)}, KeyCode::Escape, ""},
        {"a letter", {Key(SDL_KEYDOWN, SDLK_q)}, KeyCode::Q, ""},
        {"a digit", {Key(SDL_KEYDOWN, SDLK_7)}, KeyCode::Alpha7, ""},
        {"the keypad's enter is return", {Key(SDL_KEYDOWN, SDLK_KP_ENTER)}, KeyCode::Return, ""},
        {"a key the game does not know", {Key(SDL_KEYDOWN, SDLK_F5)}, KeyCode::None, ""},
        {"typed text, UTF-8", {Text("h\xC3\xA9")}, KeyCode::None, "h\xC3\xA9"},
        {"a backspace, then its repeats delete more",
         {Text("ab"), Key(SDL_KEYDOWN, SDLK_BACKSPACE), Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1)},
         KeyCode::Backspace,
         "ab\b"},
    };
    // A is never sent, so it must stay up in each case. None is not in the list, so a case
    // expecting None requires all of these keys to be up.
    const std::vector<KeyCode> watched = {KeyCode::Escape, KeyCode::Q,         KeyCode::Alpha7,
                                          KeyCode::Return, KeyCode::Backspace, KeyCode::A};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputState input;
        WindowInput events(kScreenW, kScreenH, kWindowW, kWindowH);
        for (const SDL_Event& e : c.events) events.handle(e, input);
        input.applyFrame(1.0f / 60.0f);
        for (KeyCode k : watched) EXPECT_EQ(input.getKeyDown(k), k == c.down) << static_cast<int>(k);
        EXPECT_EQ(input.inputString(), c.inputString);
        // Neither keys nor the mouse's back button may start a touch, though the latter arrives as
        // a button press with a position.
        EXPECT_EQ(input.touchCount(), 0);
    }

    // Released, the back key reads Up once.
    InputState input;
    WindowInput events(kScreenW, kScreenH, kWindowW, kWindowH);
    events.handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), input);
    input.applyFrame(1.0f / 60.0f);
    events.handle(Key(SDL_KEYUP, SDLK_ESCAPE), input);
    // The press and the release get a frame each, so the key is already held when the release
    // arrives, and this frame must read it as let go and no longer down.
    input.applyFrame(1.0f / 60.0f);
    EXPECT_TRUE(input.getKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.getKey(KeyCode::Escape));
}

TEST(WindowInput, KeepsWhatTheWindowsEventsSayOfTheWindow) {
    InputState input;
    WindowInput events(kScreenW, kScreenH, kWindowW, kWindowH);
    EXPECT_FALSE(events.minimised());
    events.handle(Window(SDL_WINDOWEVENT_MINIMIZED), input);
    EXPECT_TRUE(events.minimised());
    events.handle(Window(SDL_WINDOWEVENT_RESTORED), input);
    EXPECT_FALSE(events.minimised());

    events.handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 960), input);
    EXPECT_EQ(events.fit().view(), (WindowFit::View{230, 0, 540, 960}));
    // The window's size is kept from the last size event, so a new screen size refits at once: 960
    // x 960 fits 1000 x 960 unscaled, with (1000 - 960) / 2 = 20 on the left.
    events.setScreenSize(960, 960);  // the profile's screen changed
    EXPECT_EQ(events.fit().view(), (WindowFit::View{20, 0, 960, 960}));

    EXPECT_FALSE(events.closeRequested());
    events.handle(Window(SDL_WINDOWEVENT_CLOSE), input);
    events.handle(Quit(), input);
    // The request is a state that the caller polls, and it must still stand after the window's
    // close event and SDL's quit have both arrived.
    EXPECT_TRUE(events.closeRequested());
}

}  // namespace
}  // namespace platform
