#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/scene/Runtime.h"
#include "platform/scene/ScratchBuffers.h"
#include "platform/scene/Vector2.h"

namespace platform {

enum class GestureKind { TouchStart = 0, Swipe = 1, TouchEnd = 2, Tap = 3 };

struct GestureEvent {
    bool overUI = false;       // a UI graphic lies under screenPosition
    int fingerIndex = 0;       // the touch's index among this frame's touches (0: the first finger)
    Vector2 screenPosition;    // pixels from the bottom left
    Vector2 deltaPosition;     // movement since the previous frame
};

// Touch gestures for game code, raised in the UI-events phase right after the UI events.
// Touches are taken in order; with no touch, mouse button 0 acts as finger 0.
//  - a touch that begins raises TouchStart;
//  - once a touch has been more than 20 px from where it began, every frame it moves raises Swipe;
//  - a touch that ends or is canceled raises TouchEnd, then Tap when it never swiped and lasted
//    at most 0.5 s of unscaled time.
class Gestures {
public:
    using Handler = std::function<void(const GestureEvent&)>;
    using HandlerId = int;
    static constexpr int kHookOrder = 100;  // after the event system
    static constexpr float kSwipeDistance = 20.0f;
    static constexpr float kTapMaxSeconds = 0.5f;

    explicit Gestures(Runtime& runtime);
    ~Gestures();
    Gestures(const Gestures&) = delete;
    Gestures& operator=(const Gestures&) = delete;

    // The current runtime's gestures (made now when needed); nullptr without a runtime.
    static Gestures* current();

    // Adds a handler of the current runtime; returns its id (0 without a runtime or handler).
    static HandlerId on(GestureKind kind, Handler handler);
    // Removes it; false when it is not there.
    static bool off(GestureKind kind, HandlerId id);

    HandlerId add(GestureKind kind, Handler handler);
    bool remove(GestureKind kind, HandlerId id);

    // Reads the touches and raises the gestures (the frame hook; tests may call it directly).
    void process();

private:
    enum class ContactPhase { Began, Moved, Stationary, Ended };
    struct Contact {
        int id;
        Vector2 position;
        ContactPhase phase;
    };
    struct Finger {
        Vector2 start;
        Vector2 last;
        double startTime = 0.0;
        bool swiping = false;
    };

    void raise(GestureKind kind, const GestureEvent& event);

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::map<GestureKind, std::vector<std::pair<HandlerId, Handler>>> m_handlers;
    HandlerId m_nextId = 1;
    std::map<int, Finger> m_fingers;  // by fingerId; the mouse is -1
    bool m_mouseWasHeld = false;
    ScratchBuffers<Contact> m_contactLists;  // kept from frame to frame
};

}  // namespace platform
