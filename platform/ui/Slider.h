#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Camera;

// Which way a slider or scrollbar grows.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// The axis a direction runs along (0 = x, 1 = y), and whether it runs against that axis.
inline int axisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
inline bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Where a screen point falls in a rect transform's local space, seen through `camera` (nullptr
// for overlay canvases; camera canvases use their root canvas's plane distance).
Vector2 uiScreenToLocal(const Transform& rect, Vector2 screenPoint, Camera* camera);

// A value between min and max picked along a track. The value is always clamped (and rounded to
// a whole number with wholeNumbers); onValueChanged runs only when it really changes, and not for
// setValueWithoutNotify. The fill rect's anchors cover the track from its start up to the value,
// the handle rect's anchors sit at the value (only along the slider's axis). A pointer press or a
// drag sets the value from the pointer position along the handle's parent rect (else the fill's
// parent rect, else the slider's own rect) while the slider is interactable (its own flag and
// every parent canvas group's).
class Slider : public Behaviour, public PointerDownHandler, public DragHandler {
public:
    Slider() = default;
    ~Slider() override = default;

    // Registers "Slider" (fields minValue, maxValue, wholeNumbers, value, direction,
    // interactable, fillRect, handleRect).
    static void registerType();

    float minValue() const { return m_minValue; }
    void setMinValue(float value);
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float value);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool value);
    SliderDirection direction() const { return m_direction; }
    void setDirection(SliderDirection direction);

    float value() const { return m_value; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as 0..1 between min and max (0 when they are equal).
    float normalizedValue() const;
    void setNormalizedValue(float value);
    UiEvent<float>& onValueChanged() { return m_onValueChanged; }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    bool isInteractable() const;

    Ref<Transform> fillRect() const { return m_fillRect; }
    void setFillRect(Ref<Transform> rect);
    Ref<Transform> handleRect() const { return m_handleRect; }
    void setHandleRect(Ref<Transform> rect);

    void onPointerDown(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void awake() override;
    void onEnable() override;

private:
    float clampValue(float value) const;
    void set(float value, bool notify);
    void updateVisuals() const;
    void setFromPointer(const PointerEventData& data);

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    bool m_interactable = true;
    Ref<Transform> m_fillRect;
    Ref<Transform> m_handleRect;
    UiEvent<float> m_onValueChanged;
};

}  // namespace platform
