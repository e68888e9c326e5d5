#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Graphic;

// A clickable UI element. A pointer click (press and release over it, no drag) runs onClick
// when the button is active, enabled and interactable; onClick().invoke() runs the listeners
// whatever the button's state.
//
// Interactable counts only when every canvas group above it is interactable too. The target
// graphic is tinted at once by the state: white normally, 0.78 grey while pressed, 0.78 grey at
// alpha 0.5 when not interactable. The tint multiplies the graphic's own colour, so a coloured
// button keeps its colour.
class Button : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    static constexpr Color kNormalTint{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    Button() = default;
    ~Button() override = default;

    // Registers "Button" (fields interactable, targetGraphic).
    static void registerType();

    UiEvent<>& onClick() { return m_onClick; }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value);
    // Its own flag and every parent canvas group's.
    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }

    Ref<Graphic> targetGraphic() const { return m_targetGraphic; }
    void setTargetGraphic(Ref<Graphic> graphic);
    // The tint for the current state.
    Color currentTint() const;
    // Applies the tint for the current state now (done on every state change and each frame).
    void refreshTint();

    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void onPointerClick(PointerEventData& data) override;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void applyTint(Color tint);

    UiEvent<> m_onClick;
    bool m_interactable = true;
    bool m_pressed = false;
    Ref<Graphic> m_targetGraphic;
    Ref<Graphic> m_tinted;       // the graphic the applied tint is on
    Color m_appliedTint = kNormalTint;
};

}  // namespace platform
