/*
 * Drives InputState with injected events and checks what each frame shows. Events only queue up
 * when injected; applyFrame then turns them into the Down, held and Up flags, touch phases, mouse
 * position and text that the getters return. The frame rules sit in a table of scripts: each step
 * injects events, applies one frame and compares a one-line summary from describe(). The remaining
 * tests cover timing, rejected events and the static Input facade, which reads whichever
 * InputState is installed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

using namespace platform;

namespace {

// Everything a frame shows for the watched keys, buttons, the mouse, touches and text, as one line:
// "A:DH" = key A went down this frame and is held; "U" = released this frame; "M0" = mouse button 0;
// "T<finger>:<phase>@x,y" with "+dx,dy" when the touch moved.
std::string describe(const InputState& in) {
    std::ostringstream out;
    auto item = [&](const std::string& text) {
        if (out.tellp() > 0) out << ' ';
        out << text;
    };
    auto flags = [](bool down, bool held, bool up) {
        // A key pressed and released within one frame yields "DU": it went down and up but is not
        // held when the frame ends.
        return std::string(down ? "D" : "") + (held ? "H" : "") + (up ? "U" : "");
    };
    // Only these six keys are seen; a script that uses another key must add it here, or its events
    // stay out of the summary.
    const std::pair<KeyCode, const char*> keys[] = {{KeyCode::A, "A"},           {KeyCode::Q, "Q"},
                                                    {KeyCode::Escape, "Escape"}, {KeyCode::Return, "Return"},
                                                    {KeyCode::Alpha1, "1"},      {KeyCode::LeftArrow, "Left"}};
    for (const auto& [key, name] : keys) {
        std::string f = flags(in.getKeyDown(key), in.getKey(key), in.getKeyUp(key));
        if (!f.empty()) item(std::string(name) + ":" + f);
    }
    for (int b = 0; b < 3; ++b) {
        std::string f = flags(in.getMouseButtonDown(b), in.getMouseButton(b), in.getMouseButtonUp(b));
        if (!f.empty()) item("M" + std::to_string(b) + ":" + f);
    }
    auto xy = [](float x, float y) {
        std::ostringstream s;
        s << x << "," << y;
        return s.str();
    };
    Vector3 mouse = in.mousePosition();
    // A mouse at the origin is left out, so scripts without pointer events need no position in
    // their expected text.
    if (mouse.x != 0 || mouse.y != 0) item("pos=" + xy(mouse.x, mouse.y));
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch& t = in.getTouch(i);
        std::string s = "T" + std::to_string(t.fingerId) + ":" + toString(t.phase) + "@" + xy(t.position.x, t.position.y);
        if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) s += "+" + xy(t.deltaPosition.x, t.deltaPosition.y);
        item(s);
    }
    if (!in.inputString().empty()) {
        std::string text;
        for (char c : in.inputString()) text += c == '\b' ? std::string("\\b") : c == '\n' ? std::string("\\n") : std::string(1, c);
        item("text=" + text);
    }
    return out.str();
}

using Inject = std::function<void(InputState&)>;
// One step of a script. The expected text also depends on the steps before it, because a script
// runs on a single InputState.
struct Frame {
    Inject inject;  // events injected before the frame (may be empty)
    std::string expect;
};
struct Script {
    const char* name;
    std::vector<Frame> frames;
};

// An empty function, which the runner skips: the frame only lets time pass, or lets waiting events
// through.
const Inject none;

// The table fixes how events that arrive between two frames are spread. A press and its release
// may share a frame ("DU"), but a press after a release of the same key waits for the next one. A
// touch shows one phase per frame: Began at 1,2 with an end at 3,4 gives Began, then Ended with
// delta 2,2. Moves merge, so 4,1 and 6,2 after 3,1 give one Moved with delta 3,1. A finger put
// down again joins the end of the order.
TEST(InputState, FrameByFrameScripts) {
    // Finger 0 doubles as mouse button 0, so its touches add M0 and pos items, while fingers 1 and
    // 2 leave the mouse alone. In typed text a "\r\n" pair and a lone "\r" each become one
    // newline.
    const Script scripts[] = {
        {"a key pressed, held and released",
         {{[](InputState& s) { s.keyDown(KeyCode::A); }, "A:DH"},
          {none, "A:H"},
          {[](InputState& s) { s.keyUp(KeyCode::A); }, "A:U"},
          {none, ""}}},
        {"pressed and released between two frames: Down and Up in one frame",
         {{[](InputState& s) { s.keyDown(KeyCode::Escape); s.keyUp(KeyCode::Escape); }, "Escape:DU"},
          {none, ""}}},
        {"released and pressed again between frames: one change per frame",
         {{[](InputState& s) { s.keyDown(KeyCode::A); }, "A:DH"},
          {[](InputState& s) { s.keyUp(KeyCode::A); s.keyDown(KeyCode::A); }, "A:U"},
          {none, "A:DH"},
          {none, "A:H"}}},
        {"press, release, press: the second press waits, other keys do not",
         {{[](InputState& s) {
               // The first press and release give A:DU. The second press cannot be shown in the
               // same frame, so it waits and gives A:DH in the next one without new events. Q was
               // injected after it but is a different key and overtakes it.
               s.keyDown(KeyCode::A);
               s.keyUp(KeyCode::A);
               s.keyDown(KeyCode::A);
               s.keyDown(KeyCode::Q);
           },
           "A:DU Q:DH"},
          {none, "A:DH Q:H"},
          {none, "A:H Q:H"}}},
        {"a press of a held key and a release of a free key change nothing",
         {{[](InputState& s) { s.keyDown(KeyCode::Return); s.keyDown(KeyCode::Return); s.keyUp(KeyCode::Q); }, "Return:DH"},
          {[](InputState& s) { s.keyDown(KeyCode::Return); }, "Return:H"}}},
        {"digits and arrows",
         {{[](InputState& s) { s.keyDown(KeyCode::Alpha1); s.keyDown(KeyCode::LeftArrow); }, "1:DH Left:DH"}}},
        {"mouse buttons and position",
         {{[](InputState& s) { s.mouseMove({10, 20}); s.mouseDown(0); }, "M0:DH pos=10,20"},
          {[](InputState& s) { s.mouseMove({30, 40}); s.mouseDown(1); }, "M0:H M1:DH pos=30,40"},
          {[](InputState& s) { s.mouseUp(0); s.mouseUp(1); }, "M0:U M1:U pos=30,40"},
          {none, "pos=30,40"}}},
        {"mouse moves after a waiting press wait with it",
         {{[](InputState& s) {
               // Unlike other keys, later mouse moves must not overtake the waiting press, or the
               // click would land in the wrong place. The move to 5,5 comes before the second
               // press and applies now; the move to 9,9 comes after it and applies with it one
               // frame later.
               s.mouseMove({1, 1});
               s.mouseDown(0);
               s.mouseUp(0);
               s.mouseMove({5, 5});
               s.mouseDown(0);
               s.mouseMove({9, 9});
           },
           "M0:DU pos=5,5"},
          {none, "M0:DH pos=9,9"}}},
        {"a touch begun and ended between frames: Began, then Ended; finger 0 drives the mouse",
         {{[](InputState& s) { s.touchBegin(0, {1, 2}); s.touchEnd(0, {3, 4}); }, "M0:DH pos=1,2 T0:Began@1,2"},
          {none, "M0:U pos=3,4 T0:Ended@3,4+2,2"},
          {none, "pos=3,4"}}},
        {"finger 0 moves the mouse; a cancel releases button 0",
         {{[](InputState& s) { s.touchBegin(0, {1, 1}); }, "M0:DH pos=1,1 T0:Began@1,1"},
          {[](InputState& s) { s.touchMove(0, {5, 6}); }, "M0:H pos=5,6 T0:Moved@5,6+4,5"},
          {[](InputState& s) { s.touchCancel(0, {5, 6}); }, "M0:U pos=5,6 T0:Canceled@5,6"},
          {none, "pos=5,6"}}},
        {"moves merge within a frame; a touch rests Stationary; cancel",
         {{[](InputState& s) { s.touchBegin(1, {0, 0}); s.touchMove(1, {1, 0}); }, "T1:Began@0,0"},
          {[](InputState& s) { s.touchMove(1, {3, 1}); }, "T1:Moved@3,1+3,1"},
          {none, "T1:Stationary@3,1"},
          {[](InputState& s) { s.touchMove(1, {4, 1}); s.touchMove(1, {6, 2}); }, "T1:Moved@6,2+3,1"},
          {[](InputState& s) { s.touchMove(1, {6, 2}); }, "T1:Stationary@6,2"},  // no movement
          {[](InputState& s) { s.touchCancel(1, {6, 2}); }, "T1:Canceled@6,2"},
          {none, ""}}},
        {"two fingers in the order they began; a finger lifted and put down again",
         {{[](InputState& s) { s.touchBegin(2, {5, 5}); s.touchBegin(1, {7, 7}); }, "T2:Began@5,5 T1:Began@7,7"},
          {[](InputState& s) { s.touchEnd(2, {5, 5}); s.touchBegin(2, {8, 8}); }, "T2:Ended@5,5 T1:Stationary@7,7"},
          {none, "T1:Stationary@7,7 T2:Began@8,8"},
          {[](InputState& s) { s.touchEnd(1, {7, 7}); s.touchEnd(2, {8, 8}); }, "T1:Ended@7,7 T2:Ended@8,8"},
          {none, ""}}},
        {"text with backspace and return, for one frame",
         {{[](InputState& s) { s.typeText("ab"); s.typeText("\b"); s.typeText("x\r\ny\r"); }, "text=ab\\bx\\ny\\n"},
          {none, ""}}},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        InputState state;
        for (size_t i = 0; i < script.frames.size(); ++i) {
            const Frame& frame = script.frames[i];
            // Taken before the injection, so the next check proves that injecting only queues
            // events and does not touch what the current frame shows.
            const std::string before = describe(state);
            if (frame.inject) frame.inject(state);
            EXPECT_EQ(describe(state), before) << "injection changed the state before frame " << (i + 1);
            state.applyFrame(1.0f / 60.0f);
            EXPECT_EQ(describe(state), frame.expect) << "frame " << (i + 1);
        }
    }
}

TEST(InputState, EventsApplyOnlyInTheNextFrame) {
    InputState state;
    state.applyFrame(0.1f);
    state.keyDown(KeyCode::A);
    state.touchBegin(0, {4, 4});
    state.typeText("z");
    EXPECT_FALSE(state.getKey(KeyCode::A));
    EXPECT_EQ(state.touchCount(), 0);
    EXPECT_EQ(state.inputString(), "");
    // The key and the touch count as pending events; typed text waits as well but is not in the
    // count.
    EXPECT_EQ(state.pendingEventCount(), 2u);
    state.applyFrame(0.1f);
    EXPECT_TRUE(state.getKeyDown(KeyCode::A));
    EXPECT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.inputString(), "z");
    EXPECT_EQ(state.pendingEventCount(), 0u);
}

// deltaTime runs on from the last change, and a Stationary frame does not reset it: 0.1 while
// resting, then 0.1 + 0.25 = 0.35 on the move. The move restarts the count, so the end reports
// just its own frame, 0.05.
TEST(InputState, TouchDeltaTimeIsTheTimeSinceTheLastChange) {
    InputState state;
    state.touchBegin(3, {0, 0});
    state.applyFrame(0.1f);
    EXPECT_FLOAT_EQ(state.getTouch(0).deltaTime, 0.0f);
    state.applyFrame(0.1f);
    EXPECT_EQ(state.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_NEAR(state.getTouch(0).deltaTime, 0.1f, 1e-6f);
    state.touchMove(3, {2, 0});
    state.applyFrame(0.25f);
    EXPECT_EQ(state.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(state.getTouch(0).deltaTime, 0.35f, 1e-6f);
    state.touchEnd(3, {2, 0});
    state.applyFrame(0.05f);
    EXPECT_EQ(state.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_NEAR(state.getTouch(0).deltaTime, 0.05f, 1e-6f);
}

TEST(InputState, BadEventsAreLoggedAndIgnored) {
    Log::setCapture(true);
    Log::clear();
    InputState state;
    state.touchMove(4, {1, 1});
    state.touchEnd(5, {1, 1});
    state.mouseDown(9);
    state.mouseUp(-1);
    state.applyFrame(0.1f);
    EXPECT_EQ(describe(state), "");
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "finger 4, which is not down"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "finger 5, which is not down"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "mouse button 9"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "mouse button -1"));

    state.touchBegin(1, {1, 1});
    state.applyFrame(0.1f);
    state.touchBegin(1, {2, 2});
    state.applyFrame(0.1f);
    // The second touchBegin is dropped as a whole: the touch rests at 1,1 instead of jumping to
    // 2,2 or starting anew.
    EXPECT_EQ(describe(state), "T1:Stationary@1,1");
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "touchBegin of finger 1, which is already down"));

    EXPECT_THROW(state.getTouch(1), std::out_of_range);
    EXPECT_THROW(state.getTouch(-1), std::out_of_range);
    Log::clear();
    Log::setCapture(false);
}

TEST(Input, FacadeReadsTheInstalledStateAndIsNeutralWithout) {
    // The installed pointer is static, so the test first makes sure none is left over. Without
    // one, reads return neutral values, but getTouch throws because there is no touch to return.
    Input::install(nullptr);
    EXPECT_FALSE(Input::getKey(KeyCode::A));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::mousePosition() == Vector3::zero());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_THROW(Input::getTouch(0), std::out_of_range);

    InputState state;
    // install keeps the address and not a copy, which is why events given to state afterwards are
    // visible through Input.
    Input::install(&state);
    EXPECT_EQ(Input::installed(), &state);
    state.keyDown(KeyCode::Q);
    state.touchBegin(0, {12, 34});
    state.typeText("hi\n");
    state.applyFrame(1.0f / 60.0f);
    EXPECT_TRUE(Input::getKey(KeyCode::Q));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Q));
    EXPECT_FALSE(Input::getKeyUp(KeyCode::Q));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::mousePosition() == Vector3(12, 34, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::inputString(), "hi\n");
    // Uninstalled while state is still alive; otherwise Input would go on pointing at a destroyed
    // object.
    Input::install(nullptr);
    EXPECT_FALSE(Input::getKey(KeyCode::Q));
}

}  // namespace
