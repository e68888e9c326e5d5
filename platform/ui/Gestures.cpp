/*
 * Turns each frame's touches, or mouse button 0 when there are none, into contacts and runs them
 * through a table of live fingers to raise gesture events. The phase hook calls process(), which
 * builds the contact list, updates the fingers and calls raise() for the handlers registered
 * through on() or add(). A finger's entry lives from its Began contact to its Ended one and
 * carries the start point, start time and swipe flag that later frames judge by.
 */
#include "platform/ui/Gestures.h"

#include <algorithm>

#include "platform/input/InputState.h"
#include "platform/time/Clocks.h"
#include "platform/ui/EventSystem.h"

namespace platform {

Gestures::Gestures(Runtime& runtime) : m_runtime(runtime) {
    m_hook = m_runtime.registerPhaseHook(Phase::UIEvents, [this] { process(); }, kHookOrder);
}

Gestures::~Gestures() { m_runtime.unregisterPhaseHook(m_hook); }

Gestures* Gestures::current() {
    Runtime* runtime = Runtime::tryCurrent();
    return runtime ? &runtime->service<Gestures>() : nullptr;
}

Gestures::HandlerId Gestures::on(GestureKind kind, Handler handler) {
    Gestures* g = current();
    return g ? g->add(kind, std::move(handler)) : 0;
}

bool Gestures::off(GestureKind kind, HandlerId id) {
    Gestures* g = current();
    return g && g->remove(kind, id);
}

Gestures::HandlerId Gestures::add(GestureKind kind, Handler handler) {
    if (!handler) return 0;
    // Ids start at 1 so that 0 can mean failure; one counter serves all kinds, but remove() looks
    // in the list of the given kind alone.
    HandlerId id = m_nextId++;
    m_handlers[kind].emplace_back(id, std::move(handler));
    return id;
}

bool Gestures::remove(GestureKind kind, HandlerId id) {
    auto& list = m_handlers[kind];
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void Gestures::raise(GestureKind kind, const GestureEvent& event) {
    auto it = m_handlers.find(kind);
    if (it == m_handlers.end()) return;
    const auto copy = it->second;  // handlers may come and go while this runs
    for (const auto& entry : copy) entry.second(event);
}

void Gestures::process() {
    auto contactList = m_contactLists.lease();
    std::vector<Contact>& contacts = *contactList;
    const InputState& in = m_runtime.input();
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches()) {
            ContactPhase phase = ContactPhase::Stationary;
            if (t.phase == TouchPhase::Began) phase = ContactPhase::Began;
            else if (t.phase == TouchPhase::Moved) phase = ContactPhase::Moved;
            else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) phase = ContactPhase::Ended;
            contacts.push_back({t.fingerId, t.position, phase});
        }
        // With touches present there is no mouse contact; clearing the flag keeps a later frame
        // from ending a press that the sweep at the end has forgotten.
        m_mouseWasHeld = false;
    } else {
        Vector3 m = in.mousePosition();
        Vector2 mouse(m.x, m.y);
        if (in.getMouseButtonDown(0)) {
            contacts.push_back({-1, mouse, ContactPhase::Began});
            // Press and release in one frame give two contacts, so a fast click still raises
            // TouchStart, TouchEnd and Tap.
            if (in.getMouseButtonUp(0)) contacts.push_back({-1, mouse, ContactPhase::Ended});
        } else if (in.getMouseButton(0)) {
            contacts.push_back({-1, mouse, ContactPhase::Moved});  // a still mouse is told apart below
        } else if (in.getMouseButtonUp(0) || m_mouseWasHeld) {
            // m_mouseWasHeld ends the press even when the frame of the release itself was missed.
            contacts.push_back({-1, mouse, ContactPhase::Ended});
        }
        m_mouseWasHeld = in.getMouseButton(0);
    }

    const double now = m_runtime.clocks().unscaledTime();
    EventSystem* events = EventSystem::current();
    int index = -1;
    int lastId = 0;
    // lastId starts at 0, which may be a real finger id, so this flag marks the first contact.
    bool first = true;
    for (const Contact& c : contacts) {
        // A mouse press and release in one frame is one finger: it keeps its index.
        if (first || c.id != lastId) ++index;
        first = false;
        lastId = c.id;
        GestureEvent e;
        e.fingerIndex = index;
        e.screenPosition = c.position;
        e.overUI = events && events->isPointerOverUIAt(c.position);

        if (c.phase == ContactPhase::Began) {
            m_fingers[c.id] = Finger{c.position, c.position, now, false};
            raise(GestureKind::TouchStart, e);
            continue;
        }
        auto it = m_fingers.find(c.id);
        if (it == m_fingers.end()) continue;  // began before gestures were watched
        Finger& f = it->second;
        e.deltaPosition = c.position - f.last;
        f.last = c.position;
        if (e.deltaPosition.sqrMagnitude() > 0.0f) {
            // Squared lengths are compared: 15 px from the start gives 225, not above 400, while
            // 21 px gives 441 and sets the flag, which stays set even if the finger returns.
            if ((c.position - f.start).sqrMagnitude() > kSwipeDistance * kSwipeDistance) f.swiping = true;
            if (f.swiping) raise(GestureKind::Swipe, e);
        }
        if (c.phase != ContactPhase::Ended) continue;
        // Copied because the erase destroys f and the Tap test still needs it; erasing first lets
        // the handlers run with the finger already gone.
        Finger ended = f;
        m_fingers.erase(it);
        raise(GestureKind::TouchEnd, e);
        if (!ended.swiping && now - ended.startTime <= kTapMaxSeconds) raise(GestureKind::Tap, e);
    }
    // Fingers that vanished without an end are forgotten.
    for (auto it = m_fingers.begin(); it != m_fingers.end();) {
        bool seen = std::any_of(contacts.begin(), contacts.end(), [&](const Contact& c) { return c.id == it->first; });
        it = seen ? std::next(it) : m_fingers.erase(it);
    }
}

}  // namespace platform
