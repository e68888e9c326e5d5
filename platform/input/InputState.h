#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace platform {

// The input of the running app: keys, mouse buttons and position, touches and typed text.
//
// Events are injected between frames (by tests now, by a window later) and take effect when the
// runtime calls applyFrame in the input phase of the next frame. Each key, mouse button and finger
// changes at most once per frame; later events for it wait for the following frames, in order.
// The one exception: a key or button pressed and released between two frames reads both Down and
// Up in one frame (and is not held afterwards). A touch begun and ended between two frames reads
// Began in one frame and Ended in the next. Down, Up, Began, Ended and Canceled last one frame.
//
// Finger 0 also drives mouse button 0 and the mouse position, as on a phone.
class InputState {
public:
    static constexpr int kMouseButtons = 8;  // buttons 0 (left), 1 (right), 2 (middle), ...

    InputState() = default;

    // --- injection (applies in the next frame) ----------------------------------------------
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void mouseMove(Vector2 position);
    void mouseDown(int button);
    void mouseUp(int button);
    void touchBegin(int fingerId, Vector2 position);
    void touchMove(int fingerId, Vector2 position);
    void touchEnd(int fingerId, Vector2 position);
    void touchCancel(int fingerId, Vector2 position);
    // Characters typed; "\b" stands for backspace and "\n" for return ("\r" and "\r\n" read "\n").
    void typeText(std::string text);

    // Applies the events injected since the previous frame; dt is the frame's unscaled time.
    void applyFrame(float dt);

    // --- queries (the state of the current frame) -------------------------------------------
    bool getKey(KeyCode key) const;
    bool getKeyDown(KeyCode key) const;
    bool getKeyUp(KeyCode key) const;
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vector3 mousePosition() const { return {m_mousePosition.x, m_mousePosition.y, 0.0f}; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // Touches in the order they began. An index outside 0..touchCount()-1 throws std::out_of_range.
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return m_touches; }
    const std::string& inputString() const { return m_inputString; }

    // Events still waiting for a later frame.
    size_t pendingEventCount() const { return m_pending.size(); }

private:
    enum class EventKind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, TouchBegin, TouchMove, TouchEnd, TouchCancel };
    struct Event {
        EventKind kind;
        int code = 0;  // key, button or finger
        Vector2 position;
    };
    // What happened to one key, button or finger in the frame being applied.
    struct Channel {
        bool down = false;     // pressed (a touch: began, moved, ended...) this frame
        bool up = false;       // released this frame
        bool blocked = false;  // an event waits for the next frame: everything after it waits too
    };
    struct TrackedTouch {
        Touch touch;
        double lastChange = 0.0;  // input clock time of the last Began/Moved/Ended
        bool movedThisFrame = false;
    };

    bool applyKey(const Event& e, Channel& ch, std::set<int>& held, std::set<int>& down, std::set<int>& up);
    bool applyTouch(const Event& e, Channel& ch);
    TrackedTouch* findTouch(int fingerId);
    void pressMouseFromTouch(bool pressed);
    static bool validButton(int button, const char* what);

    std::vector<Event> m_pending;
    std::string m_pendingText;

    std::set<int> m_keysHeld, m_keysDown, m_keysUp;
    std::set<int> m_buttonsHeld, m_buttonsDown, m_buttonsUp;
    Vector2 m_mousePosition;
    std::vector<TrackedTouch> m_tracked;
    std::vector<Touch> m_touches;  // the public view of m_tracked
    std::string m_inputString;
    double m_time = 0.0;  // sum of the applied frame times
};

}  // namespace platform
