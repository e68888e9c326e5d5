/*
 * Keeps an on/off value and a graphic's enabled state in step. Clicks go through setIsOn, which
 * updates the value and the graphic before it notifies listeners; the other paths refresh the
 * graphic silently.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Toggle::registerType() {
    ComponentRegistry::registerComponent<Toggle>(
        "Toggle", json::Fields{json::Field{"isOn", [](auto& c) -> auto& { return c.m_isOn; }},
                             json::Field{"interactable", [](auto& c) -> auto& { return c.m_interactable; }},
                             json::Field{"graphic", [](auto& c) -> auto& { return c.m_graphic; }}});
}

void Toggle::setIsOn(bool on) {
    // Returning early on an equal value also stops a listener that sets the same value again from
    // recursing.
    if (on == m_isOn) return;
    setIsOnWithoutNotify(on);
    m_onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_isOn = on;
    showCheckmark();
}

bool Toggle::isInteractable() const {
    // A toggle not attached to an object has no canvas groups to ask, so its own flag decides.
    return m_interactable && (!isAttached() || CanvasGroup::interactionAllowed(gameObject()));
}

void Toggle::setGraphic(Ref<Graphic> graphic) {
    m_graphic = std::move(graphic);
    showCheckmark();
}

void Toggle::showCheckmark() const {
    if (Graphic* g = m_graphic.get()) {
        if (g->enabled() != m_isOn) g->setEnabled(m_isOn);
    }
}

void Toggle::onPointerClick(PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!m_isOn);
}

// Registered fields are written straight into the members, bypassing the setters, so the graphic
// is brought into line here.
void Toggle::awake() { showCheckmark(); }

void Toggle::onEnable() {
    EventSystem::current();
    showCheckmark();
}

}  // namespace platform
