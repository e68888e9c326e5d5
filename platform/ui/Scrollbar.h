#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/BeginDragHandler.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// A bar with a handle whose length is `size` (0..1 of the bar) and whose place is `value`
// (0..1). With numberOfSteps above 1 the value snaps to that many evenly spaced stops. The handle
// rect's anchors along the bar's axis cover [value·(1 − size), value·(1 − size) + size] (mirrored
// for the reversed directions). Dragging moves the value so the handle keeps its offset under the
// pointer, measured along the handle's parent rect, while the scrollbar is interactable.
// onValueChanged runs only when the value really changes, and not for setValueWithoutNotify.
class Scrollbar : public Behaviour, public BeginDragHandler, public DragHandler {
public:
    Scrollbar() = default;
    ~Scrollbar() override = default;

    // Registers "Scrollbar" (fields value, size, numberOfSteps, direction, interactable,
    // handleRect).
    static void registerType();

    float value() const { return m_value; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float size() const { return m_size; }
    void setSize(float size);
    int numberOfSteps() const { return m_numberOfSteps; }
    void setNumberOfSteps(int steps);
    SliderDirection direction() const { return m_direction; }
    void setDirection(SliderDirection direction);
    UiEvent<float>& onValueChanged() { return m_onValueChanged; }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    bool isInteractable() const;

    Ref<Transform> handleRect() const { return m_handleRect; }
    void setHandleRect(Ref<Transform> rect);

    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void awake() override;
    void onEnable() override;

private:
    float snap(float value) const;
    void set(float value, bool notify);
    void updateVisuals() const;

    float m_value = 0.0f;
    float m_size = 0.2f;
    int m_numberOfSteps = 0;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    bool m_interactable = true;
    Ref<Transform> m_handleRect;
    UiEvent<float> m_onValueChanged;
    Vector2 m_grabOffset;  // pointer minus handle centre at the start of a drag, in the bar's space
    bool m_dragging = false;
};

}  // namespace platform
