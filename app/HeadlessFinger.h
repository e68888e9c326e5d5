#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/scene/Vector2.h"

namespace platform {
class InputField;
class SceneObject;
}  // namespace platform

namespace tovanest {

class GameLogic;
struct Position;

// The finger and keys of the headless player: every press a touch (down in one frame, up in the
// next), every move a drag (down, move and up, a frame each), keys pressed and let go a frame
// later and text typed, all through the platform's input as a phone or keyboard gives them. One
// gesture at a time: it is given event by event, each once the one before has been delivered,
// and the finger then rests for a couple of frames so that the screen can answer before the
// player decides again. Before a press on an object it asks the event system what the touch at
// that point will hit and logs an error when that is not the object aimed at (covered, off
// screen, not a raycast target); it touches there all the same, as a person would. With the
// environment's TOVANEST_LOG_TOUCHES set (read at Reset) every tap on an object and every drag is
// logged as it starts ("Touch: taps <path>"), so that a test can find the frame a screen was
// answered in; without it the finger logs only its errors.
class HeadlessFinger {
public:
    HeadlessFinger() = delete;

    // Frames the finger rests after a gesture's last event was delivered.
    static constexpr int kRestFrames = 2;

    // Drops any gesture under way (a new run).
    static void Reset();
    // Gives the gesture's next event once the last one was delivered; called once a frame before
    // the player decides.
    static void Step();
    // A gesture is under way or the finger is resting: the player waits.
    static bool Busy();

    // The centre of an object's rectangle on screen, seen through its canvas's camera (overlay
    // canvases are in screen pixels); an object on no canvas keeps its world point.
    static platform::Vector2 ScreenCentre(const platform::SceneObject& object);
    // A board cell's centre on screen, seen through the board's camera.
    static platform::Vector2 CellCentre(const GameLogic& logic, const Position& cell);

    // A tap on the centre of `target`, checked against what the touch will hit first. False (and
    // nothing is touched) while the finger is busy or without input.
    static bool Tap(const platform::SceneObject& target);
    // A tap at a screen point, unchecked (a tap anywhere).
    static bool TapAt(platform::Vector2 point);
    // A drag from one screen point to another.
    static bool Drag(platform::Vector2 from, platform::Vector2 to);
    // A key pressed and let go a frame later.
    static bool Key(platform::KeyCode key);
    // A tap on the field, then its text cleared and `text` typed into it.
    static bool TypeInto(platform::InputField& field, std::string_view text);

    // The object of the topmost UI graphic at a screen point, or none.
    static platform::SceneObject* TopAt(platform::Vector2 point);
    // The first object up from the topmost UI graphic at the point that takes a click, or none.
    static platform::SceneObject* ClickTakerAt(platform::Vector2 point);

private:
    enum class Kind { TouchBegin, TouchMove, TouchEnd, KeyDown, KeyUp, Type };
    struct Event {
        Kind kind;
        platform::Vector2 position{};
        platform::KeyCode key = platform::KeyCode::None;
        std::string text{};
    };
    static bool Begin(std::vector<Event> events);
    static void Give(const Event& event);

    static std::vector<Event> s_events;  // the gesture's events still to give, in order
    static size_t s_next;                // the next event to give
    static int s_rest;                   // frames still to rest
    static bool s_logTouches;            // TOVANEST_LOG_TOUCHES: taps and drags logged
};

}  // namespace tovanest
