/*
 * Queues injected input events and turns them into per-frame state. The injection methods only
 * append to m_pending, or to m_pendingText for typed text; applyFrame then clears last frame's
 * changes, replays the queue in order and publishes the touches. An event that its key, button or
 * finger cannot take yet stays queued for the next frame. The queries read the sets and lists that
 * applyFrame left, so they hold steady between two calls of it.
 */
#include "platform/input/InputState.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/device/Log.h"

namespace platform {

const char* toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// Checked at injection, so a bad button is reported once and never enters the queue. The text in
// what names the action for the warning.
bool InputState::validButton(int button, const char* what) {
    if (button >= 0 && button < kMouseButtons) return true;
    Log::warning(std::string("Input: ") + what + " of mouse button " + std::to_string(button) +
                 " ignored (buttons are 0.." + std::to_string(kMouseButtons - 1) + ")");
    return false;
}

// Repeated presses are queued as they come; applyKey decides later whether they change anything,
// since the held state may differ by then.
void InputState::keyDown(KeyCode key) { m_pending.push_back({EventKind::KeyDown, static_cast<int>(key), {}}); }
void InputState::keyUp(KeyCode key) { m_pending.push_back({EventKind::KeyUp, static_cast<int>(key), {}}); }
void InputState::mouseMove(Vector2 position) { m_pending.push_back({EventKind::MouseMove, 0, position}); }
void InputState::mouseDown(int button) {
    if (validButton(button, "press")) m_pending.push_back({EventKind::MouseDown, button, {}});
}
void InputState::mouseUp(int button) {
    if (validButton(button, "release")) m_pending.push_back({EventKind::MouseUp, button, {}});
}
void InputState::touchBegin(int fingerId, Vector2 position) {
    m_pending.push_back({EventKind::TouchBegin, fingerId, position});
}
void InputState::touchMove(int fingerId, Vector2 position) {
    m_pending.push_back({EventKind::TouchMove, fingerId, position});
}
void InputState::touchEnd(int fingerId, Vector2 position) {
    m_pending.push_back({EventKind::TouchEnd, fingerId, position});
}
void InputState::touchCancel(int fingerId, Vector2 position) {
    m_pending.push_back({EventKind::TouchCancel, fingerId, position});
}

void InputState::typeText(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            m_pendingText += '\n';
            // Skips the second half of "\r\n", so "a\r\nb" is stored as "a\nb". A pair split over
            // two calls is not joined and gives two line ends.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            m_pendingText += text[i];
        }
    }
}

// The pointer leads into m_tracked and is valid only until that vector changes, for example by a
// push_back.
InputState::TrackedTouch* InputState::findTouch(int fingerId) {
    for (auto& t : m_tracked) {
        if (t.touch.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// Keys and mouse buttons: a press and a following release may both apply in one frame; any other
// second change waits. A press of a held key or a release of a free one changes nothing.
bool InputState::applyKey(const Event& e, Channel& ch, std::set<int>& held, std::set<int>& down,
                          std::set<int>& up) {
    bool press = e.kind == EventKind::KeyDown || e.kind == EventKind::MouseDown;
    if (press) {
        // True means the event is used up, even when it changed nothing; false asks applyFrame to
        // keep it for the next frame.
        if (held.count(e.code)) return true;  // already held: nothing to do
        // A second press must wait. With press, release, press queued for a free key, the first
        // two apply now and the third in the next frame, so neither press is lost.
        if (ch.down || ch.up) return false;
        held.insert(e.code);
        down.insert(e.code);
        ch.down = true;
    } else {
        if (!held.count(e.code)) return true;  // not held: nothing to do
        // Only an earlier release blocks a release. An earlier press does not, which lets a quick
        // tap show both Down and Up in one frame.
        if (ch.up) return false;
        held.erase(e.code);
        up.insert(e.code);
        ch.up = true;
    }
    return true;
}

void InputState::pressMouseFromTouch(bool pressed) {
    if (pressed) {
        // insert and erase tell whether the held state really changed. Down and Up are recorded
        // only then, so a touch that starts while button 0 is already held gives no second Down.
        if (m_buttonsHeld.insert(0).second) m_buttonsDown.insert(0);
    } else {
        if (m_buttonsHeld.erase(0)) m_buttonsUp.insert(0);
    }
}

// Touches: one phase change per finger and frame. Several moves in one frame merge into one Moved.
bool InputState::applyTouch(const Event& e, Channel& ch) {
    TrackedTouch* t = findTouch(e.code);
    const std::string finger = std::to_string(e.code);
    if (e.kind == EventKind::TouchBegin) {
        // The finger was down before this frame and has not changed in it, so a second begin makes
        // no sense and is dropped. If it did change in this frame, the line below makes the event
        // wait instead.
        if (t != nullptr && !ch.down) {
            Log::warning("Input: touchBegin of finger " + finger + ", which is already down, ignored");
            return true;
        }
        if (ch.down) return false;  // e.g. the same finger ended this frame: begin again next frame
        TrackedTouch fresh;
        fresh.touch.fingerId = e.code;
        fresh.touch.position = e.position;
        fresh.touch.phase = TouchPhase::Began;
        // The start time of the first deltaTime, which a later move or end measures from here.
        fresh.lastChange = m_time;
        m_tracked.push_back(fresh);
        ch.down = true;
        if (e.code == 0) {
            m_mousePosition = e.position;
            pressMouseFromTouch(true);
        }
        return true;
    }
    if (t == nullptr) {
        // An ended touch stays in m_tracked until the next frame, so the wait for it is normally
        // decided by the phase checks below; here the finger is not tracked at all.
        if (ch.down) return false;  // it ended this frame; the event belongs to a later touch
        Log::warning("Input: touch event for finger " + finger + ", which is not down, ignored");
        return true;
    }
    if (e.kind == EventKind::TouchMove) {
        // Later moves of the same frame add to the first: from x = 10 to 14 and then to 20, the
        // delta is 4 + 6 = 10. deltaTime stays as the first move set it.
        if (t->movedThisFrame) {
            t->touch.deltaPosition += e.position - t->touch.position;
            t->touch.position = e.position;
        } else {
            // The touch began or ended in this frame, and that phase must be seen before a move
            // can replace it.
            if (ch.down) return false;
            // Leaves the channel free as well, so an end that follows can still apply in this
            // frame.
            if (e.position == t->touch.position) return true;  // no movement: stays Stationary
            t->touch.phase = TouchPhase::Moved;
            t->touch.deltaPosition = e.position - t->touch.position;
            t->touch.position = e.position;
            t->touch.deltaTime = static_cast<float>(m_time - t->lastChange);
            t->lastChange = m_time;
            t->movedThisFrame = true;
            ch.down = true;
        }
        if (e.code == 0) m_mousePosition = e.position;
        return true;
    }
    // Ended or Canceled.
    if (ch.down) return false;
    t->touch.phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
    // The end may bring a new position, so its last stretch of movement is reported with the final
    // phase.
    t->touch.deltaPosition = e.position - t->touch.position;
    t->touch.position = e.position;
    t->touch.deltaTime = static_cast<float>(m_time - t->lastChange);
    t->lastChange = m_time;
    ch.down = true;
    if (e.code == 0) {
        m_mousePosition = e.position;
        pressMouseFromTouch(false);
    }
    return true;
}

void InputState::applyFrame(float dt) {
    // Only positive time moves the input clock, so the touch delta times never turn negative. The
    // events are applied whatever dt is.
    if (dt > 0.0f) m_time += dt;

    // What happened last frame is over.
    m_keysDown.clear();
    m_keysUp.clear();
    m_buttonsDown.clear();
    m_buttonsUp.clear();
    m_inputString.clear();
    // Finished touches were kept for one frame so that the queries could show their last phase.
    // They go before the queue is replayed, which frees the finger for a new begin.
    std::erase_if(m_tracked, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : m_tracked) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vector2::zero();
        // A resting touch reports the time since its last change, so the value grows from frame to
        // frame.
        t.touch.deltaTime = static_cast<float>(m_time - t.lastChange);
        t.movedThisFrame = false;
    }

    // Channels: 0 keys, 1 mouse buttons, 2 fingers.
    std::map<std::pair<int, int>, Channel> channels;
    bool mouseBlocked = false;  // a button (or finger 0) event waits: so do later mouse moves
    std::vector<Event> waiting;
    for (const Event& e : m_pending) {
        bool applied = true;
        switch (e.kind) {
            case EventKind::KeyDown:
            case EventKind::KeyUp: {
                Channel& ch = channels[{0, e.code}];
                // Once one event of a channel waits, the later ones are not even tried; otherwise
                // a release could overtake the press before it.
                applied = !ch.blocked && applyKey(e, ch, m_keysHeld, m_keysDown, m_keysUp);
                if (!applied) ch.blocked = true;
                break;
            }
            case EventKind::MouseDown:
            case EventKind::MouseUp: {
                Channel& ch = channels[{1, e.code}];
                applied = !ch.blocked && applyKey(e, ch, m_buttonsHeld, m_buttonsDown, m_buttonsUp);
                if (!applied) {
                    ch.blocked = true;
                    // Later mouse moves wait too, so the pointer does not run ahead of a click
                    // that has yet to happen at the earlier position.
                    mouseBlocked = true;
                }
                break;
            }
            case EventKind::MouseMove:
                applied = !mouseBlocked;
                if (applied) m_mousePosition = e.position;
                break;
            case EventKind::TouchBegin:
            case EventKind::TouchMove:
            case EventKind::TouchEnd:
            case EventKind::TouchCancel: {
                Channel& ch = channels[{2, e.code}];
                applied = !ch.blocked && applyTouch(e, ch);
                if (!applied) {
                    ch.blocked = true;
                    // Finger 0 also sets the mouse position, so its waiting event holds back mouse
                    // moves just as a waiting button does.
                    if (e.code == 0) mouseBlocked = true;
                }
                break;
            }
        }
        if (!applied) waiting.push_back(e);
    }
    // The waiting events keep their order and stand ahead of whatever is injected before the next
    // frame.
    m_pending = std::move(waiting);

    // Text does not pass through the channels: all that was typed since the last frame arrives at
    // once. The clear that follows gives the moved-from string a known empty state.
    m_inputString = std::move(m_pendingText);
    m_pendingText.clear();

    m_touches.clear();
    // Rebuilt in full each frame, so a reference from getTouch or touches should not be relied on
    // after the next applyFrame.
    for (const auto& t : m_tracked) m_touches.push_back(t.touch);
}

bool InputState::getKey(KeyCode key) const { return m_keysHeld.count(static_cast<int>(key)) != 0; }
bool InputState::getKeyDown(KeyCode key) const { return m_keysDown.count(static_cast<int>(key)) != 0; }
bool InputState::getKeyUp(KeyCode key) const { return m_keysUp.count(static_cast<int>(key)) != 0; }
bool InputState::getMouseButton(int button) const { return m_buttonsHeld.count(button) != 0; }
bool InputState::getMouseButtonDown(int button) const { return m_buttonsDown.count(button) != 0; }
bool InputState::getMouseButtonUp(int button) const { return m_buttonsUp.count(button) != 0; }

const Touch& InputState::getTouch(int index) const {
    // Tested before the cast to size_t, which would turn a negative index into a huge one. With no
    // touches every index throws, and the message gives the range as 0..-1.
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("Input.getTouch: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(touchCount() - 1));
    }
    return m_touches[static_cast<size_t>(index)];
}

}  // namespace platform
