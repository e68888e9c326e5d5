#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Graphic;

// An on/off UI switch. A pointer click flips it when it is active, enabled and interactable
// (its own flag and every parent canvas group's). onValueChanged runs only when the value
// really changes, and not for setIsOnWithoutNotify. The checkmark graphic is enabled exactly
// while the toggle is on.
class Toggle : public Behaviour, public PointerClickHandler {
public:
    Toggle() = default;
    ~Toggle() override = default;

    // Registers "Toggle" (fields isOn, interactable, graphic).
    static void registerType();

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    UiEvent<bool>& onValueChanged() { return m_onValueChanged; }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    bool isInteractable() const;

    // The checkmark.
    Ref<Graphic> graphic() const { return m_graphic; }
    void setGraphic(Ref<Graphic> graphic);

    void onPointerClick(PointerEventData& data) override;
    void awake() override;
    void onEnable() override;

private:
    void showCheckmark() const;

    bool m_isOn = true;
    bool m_interactable = true;
    Ref<Graphic> m_graphic;
    UiEvent<bool> m_onValueChanged;
};

}  // namespace platform
