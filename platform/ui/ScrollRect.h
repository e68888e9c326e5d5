#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/BeginDragHandler.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/EndDragHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Scrollbar;

// How far scroll content may leave its viewport.
enum class ScrollMovement {
    Unrestricted = 0,  // anywhere
    Elastic = 1,       // past the edges with growing resistance, springing back on release
    Clamped = 2,       // never past the edges
};

// Lets a drag move a content rect inside a viewport rect (the scroll rect's own rect when no
// viewport is set), on the enabled axes. The content follows the pointer through its
// anchoredPosition, in the viewport's local units (canvas units); the content's parent is taken
// to be aligned with the viewport and unscaled against it, as the content normally is the
// viewport's child. After a release, inertia keeps it moving (velocity × decelerationRate per
// second) and, with Elastic, content past an edge springs back within about `elasticity` seconds;
// both run in lateUpdate on unscaled time. Content smaller than the view rests so that it lines
// up with the view at its pivot.
//
// Normalised position per axis: (view.min − content.min) ÷ (content.size − view.size), measured
// in viewport space; content no larger than the view reads 1 when view.min > content.min and 0
// otherwise, and setting it then does nothing. Linked scrollbars show size = view ÷ content and
// value = normalised position, and moving them scrolls. onValueChanged runs in lateUpdate in a
// frame in which the content moved, with the normalised position.
class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static constexpr float kDefaultElasticity = 0.1f;
    static constexpr float kDefaultDecelerationRate = 0.135f;

    ScrollRect() = default;
    ~ScrollRect() override;

    // Registers "ScrollRect" (fields content, viewport, horizontal, vertical, movementType,
    // elasticity, inertia, decelerationRate, horizontalScrollbar, verticalScrollbar).
    static void registerType();

    Ref<Transform> content() const { return m_content; }
    void setContent(Ref<Transform> content) { m_content = std::move(content); }
    Ref<Transform> viewport() const { return m_viewport; }
    void setViewport(Ref<Transform> viewport) { m_viewport = std::move(viewport); }
    // The viewport in use: the viewport when set, else this object's transform.
    Transform& viewRect();

    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void setVertical(bool value) { m_vertical = value; }
    ScrollMovement movementType() const { return m_movementType; }
    void setMovementType(ScrollMovement type) { m_movementType = type; }
    float elasticity() const { return m_elasticity; }
    void setElasticity(float seconds) { m_elasticity = seconds < 0.0f ? 0.0f : seconds; }
    bool inertia() const { return m_inertia; }
    void setInertia(bool value) { m_inertia = value; }
    float decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(float rate) { m_decelerationRate = rate < 0.0f ? 0.0f : rate; }

    Ref<Scrollbar> horizontalScrollbar() const { return m_horizontalScrollbar; }
    void setHorizontalScrollbar(Ref<Scrollbar> bar);
    Ref<Scrollbar> verticalScrollbar() const { return m_verticalScrollbar; }
    void setVerticalScrollbar(Ref<Scrollbar> bar);

    // Units per second, in viewport space.
    Vector2 velocity() const { return m_velocity; }
    void setVelocity(Vector2 velocity) { m_velocity = velocity; }
    void stopMovement() { m_velocity = {}; }
    bool isDragging() const { return m_dragging; }

    Vector2 normalizedPosition();
    void setNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition(0); }
    void setHorizontalNormalizedPosition(float value) { setNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() { return normalizedPosition(1); }
    void setVerticalNormalizedPosition(float value) { setNormalizedPosition(value, 1); }

    UiEvent<Vector2>& onValueChanged() { return m_onValueChanged; }

    // Public so a parent or a child that takes drags itself can forward them.
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    Bounds viewBounds();
    Bounds contentBounds();
    // How far the content must move so that, moved by `delta`, it sits inside the view.
    Vector2 calculateOffset(Vector2 delta);
    float normalizedPosition(int axis);
    void setNormalizedPosition(float value, int axis);
    void setContentAnchoredPosition(Vector2 position);
    void updateScrollbars();
    void linkScrollbar(Ref<Scrollbar>& slot, int& listener, Ref<Scrollbar> bar, int axis);

    Ref<Transform> m_content;
    Ref<Transform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    ScrollMovement m_movementType = ScrollMovement::Elastic;
    float m_elasticity = kDefaultElasticity;
    bool m_inertia = true;
    float m_decelerationRate = kDefaultDecelerationRate;
    Ref<Scrollbar> m_horizontalScrollbar;
    Ref<Scrollbar> m_verticalScrollbar;
    int m_horizontalListener = 0;
    int m_verticalListener = 0;
    UiEvent<Vector2> m_onValueChanged;

    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStartLocal;
    Vector2 m_contentStartPosition;
    Vector2 m_prevPosition;
    bool m_hasPrevPosition = false;
};

}  // namespace platform
