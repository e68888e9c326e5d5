/*
 * Plays touches, key presses and typed text into the platform's input, one event at a time. Tap(),
 * Drag(), Key() and TypeInto() build a list of events for Begin(), which gives the first at once;
 * each Step() gives the next when the input has none pending. After the last event comes a rest of
 * kRestFrames steps, and until that is over Busy() has new gestures refused. The list, its
 * position and the rest are static, so one gesture runs at a time.
 */
#include "app/HeadlessFinger.h"

#include <cstdlib>
#include <utility>

#include "play/GameLogic.h"
#include "board/Position.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerClickHandler.h"

namespace tovanest {

std::vector<HeadlessFinger::Event> HeadlessFinger::s_events;
// Index of the next event to give. When it equals the list's size all are given; the used list
// stays until the next Begin() or Reset().
size_t HeadlessFinger::s_next = 0;
int HeadlessFinger::s_rest = 0;
bool HeadlessFinger::s_logTouches = false;

namespace {

// The finger the player touches with: touch 0, which also drives the mouse, as on a phone.
constexpr int kFinger = 0;

// The handler must also be an active and enabled Behaviour, so a disabled or destroyed one does
// not count.
bool TakesClicks(const platform::SceneObject& object) {
    for (const auto& component : object.components()) {
        if (component->isDestroyed() || dynamic_cast<const platform::PointerClickHandler*>(component.get()) == nullptr) continue;
        const auto* behaviour = dynamic_cast<const platform::Behaviour*>(component.get());
        if (behaviour != nullptr && behaviour->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

void HeadlessFinger::Reset() {
    // Being set is enough, even to an empty value. It is read only here, so touches are not logged
    // before the first Reset().
    s_logTouches = std::getenv("TOVANEST_LOG_TOUCHES") != nullptr;
    s_events.clear();
    s_next = 0;
    s_rest = 0;
}

// Busy covers events still to give, the rest after them, and events the input has not yet
// consumed.
bool HeadlessFinger::Busy() {
    const platform::InputState* input = platform::Input::installed();
    return s_next < s_events.size() || s_rest > 0 || (input != nullptr && input->pendingEventCount() > 0);
}

void HeadlessFinger::Step() {
    const platform::InputState* input = platform::Input::installed();
    if (input == nullptr) {
        // With no input the gesture could never finish, and Busy() would stay true; dropping it
        // avoids that.
        Reset();
        return;
    }
    if (input->pendingEventCount() > 0) return;  // the last event waits for its frame
    // For a tap, Begin() gave the press and left s_next at 1. This step gives the release, s_next
    // reaches 2, the size of the list, and the rest starts; later steps count it down.
    if (s_next < s_events.size()) {
        Give(s_events[s_next++]);
        if (s_next == s_events.size()) s_rest = kRestFrames;
        return;
    }
    if (s_rest > 0) --s_rest;
}

bool HeadlessFinger::Begin(std::vector<Event> events) {
    // An empty list is refused because the first event is given below without a further check. A
    // refused gesture leaves the current one untouched.
    if (Busy() || platform::Input::installed() == nullptr || events.empty()) return false;
    s_events = std::move(events);
    s_next = 0;
    Give(s_events[s_next++]);
    if (s_next == s_events.size()) s_rest = kRestFrames;
    return true;
}

void HeadlessFinger::Give(const Event& event) {
    platform::InputState* input = platform::Input::installed();
    if (input == nullptr) return;
    switch (event.kind) {
        case Kind::TouchBegin: input->touchBegin(kFinger, event.position); break;
        case Kind::TouchMove: input->touchMove(kFinger, event.position); break;
        case Kind::TouchEnd: input->touchEnd(kFinger, event.position); break;
        case Kind::KeyDown: input->keyDown(event.key); break;
        case Kind::KeyUp: input->keyUp(event.key); break;
        case Kind::Type: input->typeText(event.text); break;
    }
}

platform::Vector2 HeadlessFinger::ScreenCentre(const platform::SceneObject& object) {
    // The layout as it will be drawn: rectangles moved this frame are laid out first.
    platform::Canvas::forceUpdateCanvases();
    const auto corners = object.transform().getWorldCorners();
    // The midpoint of two opposite corners: (100, 50) and (300, 150) give (200, 100). It is the
    // centre for a rotated rectangle too.
    const platform::Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                                   (corners[0].z + corners[2].z) / 2};
    const platform::Canvas* canvas = object.getComponentInParent<platform::Canvas>();
    const platform::Camera* camera = canvas != nullptr ? canvas->eventCamera() : nullptr;
    // Without an event camera the canvas's world coordinates are used as screen coordinates.
    if (camera == nullptr) return {centre.x, centre.y};
    const platform::Vector3 screen = camera->worldToScreenPoint(centre);
    return {screen.x, screen.y};
}

platform::Vector2 HeadlessFinger::CellCentre(const GameLogic& logic, const Position& cell) {
    // X is added and Y subtracted, so a cell with a larger GetYPos() lies lower in the world.
    const platform::Vector3 world{GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                                  GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell), 0.0f};
    const platform::Camera* camera = logic.m_gameCamera.get();
    const platform::Vector3 screen = camera != nullptr ? camera->worldToScreenPoint(world) : world;
    return {screen.x, screen.y};
}

// Null stands for no event system, nothing hit, or a front hit without a graphic.
platform::SceneObject* HeadlessFinger::TopAt(platform::Vector2 point) {
    platform::EventSystem* events = platform::EventSystem::current();
    if (events == nullptr) return nullptr;
    const std::vector<platform::UiRaycastHit> hits = events->raycastAll(point);
    return hits.empty() || hits.front().graphic == nullptr ? nullptr : &hits.front().graphic->gameObject();
}

// Climbs from the topmost object to its parents, so a press on a button's label finds the button.
platform::SceneObject* HeadlessFinger::ClickTakerAt(platform::Vector2 point) {
    for (platform::SceneObject* o = TopAt(point); o != nullptr; o = o->parent()) {
        if (!o->isDestroyed() && TakesClicks(*o)) return o;
    }
    return nullptr;
}

bool HeadlessFinger::Tap(const platform::SceneObject& target) {
    if (Busy()) return false;
    const platform::Vector2 point = ScreenCentre(target);
    const platform::SceneObject* taker = ClickTakerAt(point);
    // A mismatch is only logged and the press still goes out at that point. A true result
    // therefore means that the gesture began, not that the target received it.
    if (taker != &target) {
        const platform::SceneObject* top = TopAt(point);
        const std::string hit = taker != nullptr ? taker->path()
                                : top != nullptr ? top->path() + ", which takes no click"
                                                 : std::string("nothing");
        platform::Log::error("Headless: the press on " + target.path() + " hits " + hit + " at (" +
                             std::to_string(static_cast<int>(point.x)) + ", " + std::to_string(static_cast<int>(point.y)) + ")");
    }
    if (!TapAt(point)) return false;
    if (s_logTouches) platform::Log::info("Touch: taps " + target.path());
    return true;
}

bool HeadlessFinger::TapAt(platform::Vector2 point) {
    return Begin({{Kind::TouchBegin, point}, {Kind::TouchEnd, point}});
}

bool HeadlessFinger::Drag(platform::Vector2 from, platform::Vector2 to) {
    // The finger goes from start to end in a single move, with no points between, and lifts where
    // it arrived.
    if (!Begin({{Kind::TouchBegin, from}, {Kind::TouchMove, to}, {Kind::TouchEnd, to}})) return false;
    if (s_logTouches) {
        platform::Log::info("Touch: drags from " + std::to_string(static_cast<int>(from.x)) + "," + std::to_string(static_cast<int>(from.y)) +
                            " to " + std::to_string(static_cast<int>(to.x)) + "," + std::to_string(static_cast<int>(to.y)));
    }
    return true;
}

bool HeadlessFinger::Key(platform::KeyCode key) {
    return Begin({{Kind::KeyDown, {}, key}, {Kind::KeyUp, {}, key}});
}

bool HeadlessFinger::TypeInto(platform::InputField& field, std::string_view text) {
    if (Busy()) return false;
    const platform::Vector2 point = ScreenCentre(field.gameObject());
    // The field takes its focus on the press: the topmost graphic there must be the field's own.
    const platform::SceneObject* top = TopAt(point);
    bool reaches = false;
    // Graphics inside the field, such as its text, count as the field's own, hence the climb
    // through the parents.
    for (const platform::SceneObject* o = top; o != nullptr && !reaches; o = o->parent()) reaches = o == &field.gameObject();
    if (!reaches) {
        platform::Log::error("Headless: the press on " + field.gameObject().path() + " hits " + (top != nullptr ? top->path() : "nothing"));
    }
    // One backspace for each char of the current text goes before the new one: "abc" replaced by
    // "de" is typed as three backspaces, then "de".
    std::string typed(field.text().size(), '\b');
    typed += text;
    // The text comes last, as one event, so the field has had its press and release before any
    // typing arrives.
    return Begin({{Kind::TouchBegin, point}, {Kind::TouchEnd, point}, {Kind::Type, {}, platform::KeyCode::None, std::move(typed)}});
}

}  // namespace tovanest
