/*
 * Maps a value between two bounds to a position along a track, and a pointer on that track back to
 * a value. Changes go through set, which clamps, compares, redraws and then notifies if asked,
 * while updateVisuals expresses the normalised value as anchors of the fill and handle. Pointer
 * presses and drags share setFromPointer, which keeps no state between events. The screen-to-local
 * conversion at the top also serves the scrollbar and the scroll rect.
 */
#include "platform/ui/Slider.h"

#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace platform {

// Converts a screen point to the local space of `rect`. Without a camera, screen coordinates are
// used directly as world coordinates at z = 0. With one, the point is projected to the plane
// distance of the root canvas, or to distance 0 when the rect is under no canvas.
Vector2 uiScreenToLocal(const Transform& rect, Vector2 screenPoint, Camera* camera) {
    Vector3 world(screenPoint.x, screenPoint.y, 0.0f);
    if (camera) {
        const Canvas* canvas = rect.gameObject().getComponentInParent<Canvas>();
        float distance = canvas ? canvas->rootCanvas().planeDistance() : 0.0f;
        world = camera->screenToWorldPoint({screenPoint.x, screenPoint.y, distance});
    }
    Vector3 local = rect.inverseTransformPoint(world);
    return {local.x, local.y};
}

namespace {

float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void Slider::registerType() {
    ComponentRegistry::registerComponent<Slider>(
        "Slider", json::Fields{json::Field{"minValue", [](auto& c) -> auto& { return c.m_minValue; }},
                             json::Field{"maxValue", [](auto& c) -> auto& { return c.m_maxValue; }},
                             json::Field{"wholeNumbers", [](auto& c) -> auto& { return c.m_wholeNumbers; }},
                             json::Field{"value", [](auto& c) -> auto& { return c.m_value; }},
                             json::Field{"direction", [](auto& c) -> auto& { return c.m_direction; }},
                             json::Field{"interactable", [](auto& c) -> auto& { return c.m_interactable; }},
                             json::Field{"fillRect", [](auto& c) -> auto& { return c.m_fillRect; }},
                             json::Field{"handleRect", [](auto& c) -> auto& { return c.m_handleRect; }}});
}

// The bound is stored first because set clamps against it. A value pushed by the new bound raises
// an event.
void Slider::setMinValue(float value) {
    m_minValue = value;
    set(m_value, true);
    updateVisuals();
}

void Slider::setMaxValue(float value) {
    m_maxValue = value;
    set(m_value, true);
    // Needed even when the value stays put, because set then returns early while the normalised
    // position has changed: 5 in 0..10 sits at 0.5, but in 0..20 at 0.25.
    updateVisuals();
}

void Slider::setWholeNumbers(bool value) {
    m_wholeNumbers = value;
    set(m_value, true);
    updateVisuals();
}

// Mirrors or turns the drawing; the value stays and no event is raised.
void Slider::setDirection(SliderDirection direction) {
    m_direction = direction;
    updateVisuals();
}

float Slider::clampValue(float value) const {
    // A min above max is read as the range between them.
    float lo = Mathf::min(m_minValue, m_maxValue);
    float hi = Mathf::max(m_minValue, m_maxValue);
    float v = Mathf::clamp(value, lo, hi);
    // Rounded after clamping, so the comparison in set works on the whole number and small drags
    // within one step raise no event.
    if (m_wholeNumbers) v = Mathf::round(v);
    return v;
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

void Slider::set(float value, bool notify) {
    float v = clampValue(value);
    if (v == m_value) return;
    m_value = v;
    // Drawn before notifying, so listeners see the fill and handle at the new value.
    updateVisuals();
    if (notify) m_onValueChanged.invoke(v);
}

// Equal bounds leave no range to divide by and read as 0.
float Slider::normalizedValue() const {
    if (m_minValue == m_maxValue) return 0.0f;
    return Mathf::inverseLerp(m_minValue, m_maxValue, m_value);
}

// Passes through setValue, so the result is clamped, rounded if needed and reported.
void Slider::setNormalizedValue(float value) { setValue(Mathf::lerp(m_minValue, m_maxValue, value)); }

// An unattached slider has no game object to ask about groups, so its own flag decides.
bool Slider::isInteractable() const {
    return m_interactable && (!isAttached() || CanvasGroup::interactionAllowed(gameObject()));
}

void Slider::setFillRect(Ref<Transform> rect) {
    m_fillRect = std::move(rect);
    updateVisuals();
}

void Slider::setHandleRect(Ref<Transform> rect) {
    m_handleRect = std::move(rect);
    updateVisuals();
}

// The fill spans from the starting end to the value, while both handle anchors meet in one point.
// At n = 0.3 the fill covers 0..0.3 with the handle at 0.3; reversed, it covers 0.7..1 with the
// handle at 0.7. Anchors on the other axis are kept.
void Slider::updateVisuals() const {
    const int axis = axisOf(m_direction);
    const float n = normalizedValue();
    if (Transform* fill = m_fillRect.get()) {
        Vector2 lo = fill->anchorMin();
        Vector2 hi = fill->anchorMax();
        if (reversed(m_direction)) {
            at(lo, axis) = 1.0f - n;
            at(hi, axis) = 1.0f;
        } else {
            at(lo, axis) = 0.0f;
            at(hi, axis) = n;
        }
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (Transform* handle = m_handleRect.get()) {
        Vector2 lo = handle->anchorMin();
        Vector2 hi = handle->anchorMax();
        at(lo, axis) = at(hi, axis) = reversed(m_direction) ? 1.0f - n : n;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

// Sets the value straight from the pointer position, so a press anywhere on the track jumps there;
// unlike the scrollbar, no grip offset is kept.
void Slider::setFromPointer(const PointerEventData& data) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    // Anchors are fractions of the parent's rect, so the pointer is measured against the parent of
    // the handle, or else of the fill. The slider's own rect serves when neither has a parent.
    const Transform* track = &transform();
    if (Transform* h = m_handleRect.get(); h && h->parent()) {
        track = h->parent();
    } else if (Transform* f = m_fillRect.get(); f && f->parent()) {
        track = f->parent();
    }
    Rect r = track->rect();
    Vector2 local = uiScreenToLocal(*track, data.position, data.pressEventCamera);
    const int axis = axisOf(m_direction);
    // On a track of 0..200 a pointer at 60 gives 0.3, which is 6 in a range of 0..20. Reversed it
    // becomes 0.7, which is 14.
    float n = axis == 0 ? Mathf::inverseLerp(r.xMin(), r.xMax(), local.x) : Mathf::inverseLerp(r.yMin(), r.yMax(), local.y);
    if (reversed(m_direction)) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(PointerEventData& data) { setFromPointer(data); }
void Slider::onDrag(PointerEventData& data) { setFromPointer(data); }

void Slider::awake() {
    // A template may hold an out-of-range value; it is clamped quietly.
    m_value = clampValue(m_value);
    // Drawn explicitly, since the direct assignment above bypasses set.
    updateVisuals();
}

void Slider::onEnable() {
    EventSystem::current();
    updateVisuals();
}

}  // namespace platform
