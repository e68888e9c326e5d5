/*
 * Moves a content rect inside a view rect, by pointer drags, by linked scrollbars and by its own
 * motion after a release. All edge decisions rest on two boxes measured in the view's local space,
 * the view's and the content's, which calculateOffset compares to find the correction a position
 * needs. onBeginDrag records the starting point, onDrag places the content relative to it, and
 * lateUpdate estimates the velocity during the drag and spends it afterwards. lateUpdate also
 * refreshes the scrollbars and reports movement, so a change made by any route is noticed there by
 * comparing positions.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Clocks.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"

namespace platform {

namespace {

// Axis 0 is x and anything else is y, which lets the horizontal and vertical cases share one loop
// body.
float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content over-stretched by `overStretching` past an edge shows: always less than the
// view size, growing ever slower.
float rubberDelta(float overStretching, float viewSize) {
    // A view without size would put a zero in the division below.
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // With a view of 200 and a stretch of 100 the fraction is 1 - 1 / 1.275, about 0.216, so about
    // 43 units show. The sign is put back last because the curve works on the magnitude.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring from current to target taking about smoothTime seconds; never
// overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // With no time passed the velocity is left as it was, so a paused frame does not lose the
    // motion.
    if (dt <= 0.0f) return current;
    // An elasticity of 0 is allowed, and this floor keeps omega finite for it.
    smoothTime = Mathf::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target from either side: a rising value that ended above it,
    // or a falling one that did not stay above it. The value then lands exactly on the target and
    // rests.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// Without a current runtime the delta is 0, which leaves the spring and inertia standing still.
float frameDelta() {
    Runtime* runtime = Runtime::tryCurrent();
    return runtime ? static_cast<float>(runtime->clocks().unscaledDeltaTime()) : 0.0f;
}

}  // namespace

// The accessors return the members themselves, so values written through them do not pass the
// setters. A scrollbar set this way has no listener until onEnable links it.
void ScrollRect::registerType() {
    ComponentRegistry::registerComponent<ScrollRect>(
        "ScrollRect",
        json::Fields{json::Field{"content", [](auto& c) -> auto& { return c.m_content; }},
                   json::Field{"viewport", [](auto& c) -> auto& { return c.m_viewport; }},
                   json::Field{"horizontal", [](auto& c) -> auto& { return c.m_horizontal; }},
                   json::Field{"vertical", [](auto& c) -> auto& { return c.m_vertical; }},
                   json::Field{"movementType", [](auto& c) -> auto& { return c.m_movementType; }},
                   json::Field{"elasticity", [](auto& c) -> auto& { return c.m_elasticity; }},
                   json::Field{"inertia", [](auto& c) -> auto& { return c.m_inertia; }},
                   json::Field{"decelerationRate", [](auto& c) -> auto& { return c.m_decelerationRate; }},
                   json::Field{"horizontalScrollbar", [](auto& c) -> auto& { return c.m_horizontalScrollbar; }},
                   json::Field{"verticalScrollbar", [](auto& c) -> auto& { return c.m_verticalScrollbar; }}});
}

// The bars can outlive this object, so its listeners are taken off them here.
ScrollRect::~ScrollRect() {
    if (Scrollbar* bar = m_horizontalScrollbar.get()) bar->onValueChanged().remove(m_horizontalListener);
    if (Scrollbar* bar = m_verticalScrollbar.get()) bar->onValueChanged().remove(m_verticalListener);
}

Transform& ScrollRect::viewRect() {
    Transform* view = m_viewport.get();
    return view ? *view : transform();
}

// Replaces the bar of one axis: the old bar loses its listener before the slot is overwritten,
// since afterwards it could no longer be reached. An empty `bar` just unlinks.
void ScrollRect::linkScrollbar(Ref<Scrollbar>& slot, int& listener, Ref<Scrollbar> bar, int axis) {
    if (Scrollbar* old = slot.get()) old->onValueChanged().remove(listener);
    listener = 0;
    slot = std::move(bar);
    Scrollbar* now = slot.get();
    // While inactive the bar is stored but the listener id stays 0, which is the mark onEnable
    // looks for to finish the link.
    if (!now || !isAttached() || !isActiveAndEnabled()) return;
    // The listener holds a handle, so a scroll rect destroyed first is simply skipped.
    Ref<ScrollRect> self(this);
    listener = now->onValueChanged().add([self, axis](float value) {
        if (ScrollRect* rect = self.get()) rect->setNormalizedPosition(value, axis);
    });
    // Shows the present scroll state on the new bar at once instead of at the next lateUpdate.
    updateScrollbars();
}

void ScrollRect::setHorizontalScrollbar(Ref<Scrollbar> bar) {
    linkScrollbar(m_horizontalScrollbar, m_horizontalListener, std::move(bar), 0);
}

void ScrollRect::setVerticalScrollbar(Ref<Scrollbar> bar) {
    linkScrollbar(m_verticalScrollbar, m_verticalListener, std::move(bar), 1);
}

ScrollRect::Bounds ScrollRect::viewBounds() {
    Rect r = viewRect().rect();
    return {r.min(), r.max()};
}

// The content's box in the view's local space, built from its four world corners so that it can be
// compared directly with viewBounds. Starting from an inverted infinite box lets the first corner
// set both ends. Without content the view's own box is returned.
ScrollRect::Bounds ScrollRect::contentBounds() {
    Transform* content = m_content.get();
    if (!content) return viewBounds();
    Transform& view = viewRect();
    constexpr float inf = std::numeric_limits<float>::infinity();
    Bounds b{{inf, inf}, {-inf, -inf}};
    for (const Vector3& corner : content->getWorldCorners()) {
        Vector3 p = view.inverseTransformPoint(corner);
        b.min = {Mathf::min(b.min.x, p.x), Mathf::min(b.min.y, p.y)};
        b.max = {Mathf::max(b.max.x, p.x), Mathf::max(b.max.y, p.y)};
    }
    return b;
}

// Returns zero on an axis that needs no correction. For a view of 0..100 and content of 0..300, a
// delta of 20 opens a gap at the low edge and gives -20; a delta of -220 leaves the content ending
// at 80 and gives +20.
Vector2 ScrollRect::calculateOffset(Vector2 delta) {
    Vector2 offset;
    if (m_movementType == ScrollMovement::Unrestricted || !m_content.get()) return offset;
    const Bounds view = viewBounds();
    const Bounds content = contentBounds();
    const Vector2 pivot = m_content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !m_horizontal : !m_vertical) continue;
        float lo = get(content.min, axis) + get(delta, axis);
        float hi = get(content.max, axis) + get(delta, axis);
        // Content smaller than the view counts as view-sized around its pivot.
        const float spare = (get(view.max, axis) - get(view.min, axis)) - (hi - lo);
        // Content of 60 in a view of 100 has 40 to spare. Pivot 0 adds it all at the high end, so
        // the low edges must meet; pivot 1 adds it at the low end, so the high edges must meet.
        if (spare > 0.0f) {
            lo -= spare * get(pivot, axis);
            hi += spare * (1.0f - get(pivot, axis));
        }
        const float minOffset = get(view.min, axis) - lo;
        const float maxOffset = get(view.max, axis) - hi;
        // The small tolerance keeps rounding errors from counting as a gap, which would keep the
        // spring working on content already at rest.
        if (minOffset < -0.001f) {
            at(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            at(offset, axis) = maxOffset;
        }
    }
    return offset;
}

// For a view of 0..100 and content of -50..250 this is 50 / 200 = 0.25. The result is not clamped,
// so content pulled past an edge reads below 0 or above 1.
float ScrollRect::normalizedPosition(int axis) {
    if (!m_content.get()) return 0.0f;
    const Bounds view = viewBounds();
    const Bounds content = contentBounds();
    const float contentSize = get(content.max, axis) - get(content.min, axis);
    const float viewSize = get(view.max, axis) - get(view.min, axis);
    // Also keeps the division below away from a zero or negative scroll range.
    if (contentSize <= viewSize) return get(view.min, axis) > get(content.min, axis) ? 1.0f : 0.0f;
    return (get(view.min, axis) - get(content.min, axis)) / (contentSize - viewSize);
}

Vector2 ScrollRect::normalizedPosition() { return {normalizedPosition(0), normalizedPosition(1)}; }

void ScrollRect::setNormalizedPosition(Vector2 value) {
    setNormalizedPosition(value.x, 0);
    setNormalizedPosition(value.y, 1);
}

// The inverse of normalizedPosition, applied as a shift from where the content is now, so its
// anchors and pivot need not be known. The value is not clamped and the axis switches are not
// consulted.
void ScrollRect::setNormalizedPosition(float value, int axis) {
    Transform* content = m_content.get();
    if (!content) return;
    const Bounds view = viewBounds();
    const Bounds bounds = contentBounds();
    const float contentSize = get(bounds.max, axis) - get(bounds.min, axis);
    const float viewSize = get(view.max, axis) - get(view.min, axis);
    if (contentSize <= viewSize) return;
    const float wantedMin = get(view.min, axis) - value * (contentSize - viewSize);
    Vector2 position = content->anchoredPosition();
    at(position, axis) += wantedMin - get(bounds.min, axis);
    content->setAnchoredPosition(position);
}

// Drags and lateUpdate write through here, so an axis that is switched off keeps its current
// coordinate whatever they computed.
void ScrollRect::setContentAnchoredPosition(Vector2 position) {
    Transform* content = m_content.get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    if (position != current) content->setAnchoredPosition(position);
}

void ScrollRect::onBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !m_content.get()) return;
    m_dragging = true;
    // Catching moving content stops it, so the old speed does not mix into the new drag.
    m_velocity = {};
    // Measured in the view's space because the view stays put while the content moves under the
    // pointer.
    m_pointerStartLocal = uiScreenToLocal(viewRect(), data.position, data.pressEventCamera);
    m_contentStartPosition = m_content->anchoredPosition();
}

void ScrollRect::onDrag(PointerEventData& data) {
    if (!m_dragging || !isActiveAndEnabled() || !m_content.get()) return;
    const Vector2 local = uiScreenToLocal(viewRect(), data.position, data.pressEventCamera);
    // Worked out from the start of the drag rather than step by step, so errors do not build up
    // and the content meets the pointer again after being held at an edge.
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    const Vector2 offset = calculateOffset(position - m_content->anchoredPosition());
    // Now exactly at the edge if the drag went past it. Clamped content stays there.
    position = position + offset;
    if (m_movementType == ScrollMovement::Elastic) {
        const Bounds view = viewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            const float o = get(offset, axis);
            // Gives back part of the overshoot. In a view of 200, pulling 100 past the low edge
            // gives an offset of -100, and subtracting a rubber delta of about -43 leaves the
            // content 43 past the edge.
            if (o != 0.0f) at(position, axis) -= rubberDelta(o, get(view.max, axis) - get(view.min, axis));
        }
    }
    setContentAnchoredPosition(position);
}

// The velocity gathered in lateUpdate is kept, and becomes the starting speed of the inertia.
void ScrollRect::onEndDrag(PointerEventData& /*data*/) { m_dragging = false; }

void ScrollRect::onEnable() {
    EventSystem::current();
    // Scrollbars set from a template or kept over a disable get their listeners back.
    if (m_horizontalScrollbar.get() && m_horizontalListener == 0) setHorizontalScrollbar(m_horizontalScrollbar);
    if (m_verticalScrollbar.get() && m_verticalListener == 0) setVerticalScrollbar(m_verticalScrollbar);
}

void ScrollRect::onDisable() {
    if (Scrollbar* bar = m_horizontalScrollbar.get()) bar->onValueChanged().remove(m_horizontalListener);
    if (Scrollbar* bar = m_verticalScrollbar.get()) bar->onValueChanged().remove(m_verticalListener);
    // A zero id makes onEnable link the bars again.
    m_horizontalListener = m_verticalListener = 0;
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::lateUpdate() {
    Transform* content = m_content.get();
    if (!content) return;
    const float dt = frameDelta();
    const Vector2 offset = calculateOffset({});
    // Runs for a nonzero offset even without speed, so content left outside by a resize is brought
    // back too.
    if (!m_dragging && (offset != Vector2() || m_velocity != Vector2())) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = at(m_velocity, axis);
            if (m_movementType == ScrollMovement::Elastic && get(offset, axis) != 0.0f) {
                // The target is recomputed each frame from the present offset, while the speed
                // carries over, so a fling that crosses an edge runs smoothly into the spring.
                at(position, axis) = smoothDamp(get(position, axis), get(position, axis) + get(offset, axis), speed,
                                                m_elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
            } else if (m_inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, 100 units per second drop to 13.5.
                speed *= std::pow(m_decelerationRate, dt);
                // Decay alone would never reach zero, so a crawl below one unit per second is
                // ended.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                at(position, axis) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        if (m_movementType == ScrollMovement::Clamped) {
            // The check is made on the new position before it is written, so clamped content is
            // not shown past the edge.
            position = position + calculateOffset(position - content->anchoredPosition());
        }
        setContentAnchoredPosition(position);
        if (!m_horizontal) m_velocity.x = 0.0f;
        if (!m_vertical) m_velocity.y = 0.0f;
    }

    const Vector2 now = content->anchoredPosition();
    // The first frame has no earlier position to measure from. Blending instead of copying evens
    // out jerky input: at a dt of 0.02 a fifth of the new speed is taken. Holding the pointer
    // still before release lets the speed fade.
    if (m_dragging && m_inertia && dt > 0.0f && m_hasPrevPosition) {
        const Vector2 frameVelocity = (now - m_prevPosition) / dt;
        m_velocity = Vector2::lerp(m_velocity, frameVelocity, dt * 10.0f);
    }
    // The bars follow resized content and views too, not only moves.
    updateScrollbars();
    if (!m_hasPrevPosition || now != m_prevPosition) {
        // The first frame just records the position. If a listener moves the content, the next
        // lateUpdate sees the difference from `now` and reports again.
        if (m_hasPrevPosition) m_onValueChanged.invoke(normalizedPosition());
        m_prevPosition = now;
        m_hasPrevPosition = true;
    }
}

void ScrollRect::updateScrollbars() {
    if (!m_content.get()) return;
    const Bounds view = viewBounds();
    const Bounds content = contentBounds();
    Scrollbar* bars[2] = {m_horizontalScrollbar.get(), m_verticalScrollbar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float contentSize = get(content.max, axis) - get(content.min, axis);
        const float viewSize = get(view.max, axis) - get(view.min, axis);
        // A view of 100 over content of 400 gives a handle a quarter of the bar long; content
        // without size fills the bar.
        bar->setSize(contentSize > 0.0f ? Mathf::clamp01(viewSize / contentSize) : 1.0f);
        // Set without notifying, or the bar's listener would write the position straight back into
        // the content.
        bar->setValueWithoutNotify(normalizedPosition(axis));
    }
}

}  // namespace platform
