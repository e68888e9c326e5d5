/*
 * Keeps a value and a handle size, both within 0..1, and shows them by moving the handle's anchors
 * inside its parent. Value changes from code and from drags meet in set, which snaps, compares,
 * redraws and then notifies if asked. A drag starts in onBeginDrag, which stores where the handle
 * was gripped, and onDrag turns the pointer position back into a value by reversing the layout of
 * updateVisuals, so the two must stay in step.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Mathf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace platform {

namespace {

float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void Scrollbar::registerType() {
    ComponentRegistry::registerComponent<Scrollbar>(
        "Scrollbar", json::Fields{json::Field{"value", [](auto& c) -> auto& { return c.m_value; }},
                                json::Field{"size", [](auto& c) -> auto& { return c.m_size; }},
                                json::Field{"numberOfSteps", [](auto& c) -> auto& { return c.m_numberOfSteps; }},
                                json::Field{"direction", [](auto& c) -> auto& { return c.m_direction; }},
                                json::Field{"interactable", [](auto& c) -> auto& { return c.m_interactable; }},
                                json::Field{"handleRect", [](auto& c) -> auto& { return c.m_handleRect; }}});
}

// Counts of 0 and 1 leave the value continuous. With 5 steps there are 4 gaps, so 0.6 becomes
// round(2.4) / 4 = 0.5.
float Scrollbar::snap(float value) const {
    float v = Mathf::clamp01(value);
    if (m_numberOfSteps > 1) {
        const float stops = static_cast<float>(m_numberOfSteps - 1);
        v = Mathf::round(v * stops) / stops;
    }
    return v;
}

void Scrollbar::setValue(float value) { set(value, true); }
void Scrollbar::setValueWithoutNotify(float value) { set(value, false); }

void Scrollbar::set(float value, bool notify) {
    float v = snap(value);
    // Compared after snapping, so a drag between two stops causes neither a redraw nor an event.
    if (v == m_value) return;
    m_value = v;
    // Redrawn before the event, so listeners find the handle already in place.
    updateVisuals();
    if (notify) m_onValueChanged.invoke(v);
}

// Raises no event, since the value stays the same while the handle changes length.
void Scrollbar::setSize(float size) {
    m_size = Mathf::clamp01(size);
    updateVisuals();
}

void Scrollbar::setNumberOfSteps(int steps) {
    m_numberOfSteps = steps < 0 ? 0 : steps;
    set(m_value, true);
    updateVisuals();
}

void Scrollbar::setDirection(SliderDirection direction) {
    m_direction = direction;
    updateVisuals();
}

// The group check needs a game object, so an unattached scrollbar goes by its own flag.
bool Scrollbar::isInteractable() const {
    return m_interactable && (!isAttached() || CanvasGroup::interactionAllowed(gameObject()));
}

void Scrollbar::setHandleRect(Ref<Transform> rect) {
    m_handleRect = std::move(rect);
    updateVisuals();
}

void Scrollbar::updateVisuals() const {
    Transform* handle = m_handleRect.get();
    if (!handle) return;
    const int axis = axisOf(m_direction);
    // The handle's start has just 1 - size to travel. Value 0.25 with size 0.2 starts at 0.2 and
    // covers 0.2..0.4; reversed, it starts at 0.6 and covers 0.6..0.8.
    float start = m_value * (1.0f - m_size);
    if (reversed(m_direction)) start = 1.0f - m_size - start;
    // Read first so that the anchors across the bar keep their values.
    Vector2 lo = handle->anchorMin();
    Vector2 hi = handle->anchorMax();
    at(lo, axis) = start;
    at(hi, axis) = start + m_size;
    handle->setAnchorMin(lo);
    handle->setAnchorMax(hi);
}

void Scrollbar::onBeginDrag(PointerEventData& data) {
    // Cleared before the checks, so a drag refused here is ignored by onDrag as well.
    m_dragging = false;
    if (!isActiveAndEnabled() || !isInteractable()) return;
    Transform* handle = m_handleRect.get();
    if (!handle || !handle->parent()) return;
    m_dragging = true;
    m_grabOffset = {};
    // Grabbing the handle keeps the grab point under the pointer; a press beside it centres it.
    Vector2 local = uiScreenToLocal(*handle, data.pressPosition, data.pressEventCamera);
    if (handle->rect().contains(local)) m_grabOffset = local - handle->rect().center();
}

void Scrollbar::onDrag(PointerEventData& data) {
    if (!m_dragging || !isActiveAndEnabled() || !isInteractable()) return;
    Transform* handle = m_handleRect.get();
    if (!handle || !handle->parent()) return;
    const Transform& bar = *handle->parent();
    const int axis = axisOf(m_direction);
    Rect r = bar.rect();
    Vector2 local = uiScreenToLocal(bar, data.position, data.pressEventCamera) - m_grabOffset;
    const float length = axis == 0 ? r.width : r.height;
    const float travel = length * (1.0f - m_size);
    if (travel <= 0.0f) return;  // the handle fills the bar: nowhere to go
    // Steps back from the handle's centre to its start. On a bar of 0..100 with size 0.2, a
    // pointer at 50 gives 50 - 10 = 40, and 40 of 80 travel is 0.5.
    const float handleStart = at(local, axis) - (axis == 0 ? r.xMin() : r.yMin()) - length * m_size * 0.5f;
    float v = Mathf::clamp01(handleStart / travel);
    if (reversed(m_direction)) v = 1.0f - v;
    setValue(v);
}

// Brings loaded fields into range by direct assignment, so no event is raised.
void Scrollbar::awake() {
    m_size = Mathf::clamp01(m_size);
    m_value = snap(m_value);
    updateVisuals();
}

void Scrollbar::onEnable() {
    EventSystem::current();
    updateVisuals();
}

}  // namespace platform
