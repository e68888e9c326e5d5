/*
 * Turns pointer events into a click event and multiplies a state tint into the target graphic's
 * colour. The handlers change m_pressed and call refreshTint, which picks the tint and passes it
 * to applyTint. applyTint records in m_tinted and m_appliedTint what it last multiplied in, so
 * that it can divide this out before applying another tint.
 */
#include "platform/ui/Button.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Button::registerType() {
    ComponentRegistry::registerComponent<Button>(
        "Button", json::Fields{json::Field{"interactable", [](auto& c) -> auto& { return c.m_interactable; }},
                             json::Field{"targetGraphic", [](auto& c) -> auto& { return c.m_targetGraphic; }}});
}

void Button::setInteractable(bool value) {
    m_interactable = value;
    if (!value) m_pressed = false;
    refreshTint();
}

bool Button::isInteractable() const {
    // An unattached button has no game object to look up canvas groups from, so only its own flag
    // counts.
    return m_interactable && (!isAttached() || CanvasGroup::interactionAllowed(gameObject()));
}

void Button::setTargetGraphic(Ref<Graphic> graphic) {
    applyTint(kNormalTint);  // the old graphic gets its own colour back
    m_targetGraphic = std::move(graphic);
    refreshTint();
}

Color Button::currentTint() const {
    if (!isInteractable()) return kDisabledTint;
    return m_pressed ? kPressedTint : kNormalTint;
}

void Button::refreshTint() { applyTint(isActiveAndEnabled() ? currentTint() : kNormalTint); }

void Button::applyTint(Color tint) {
    Graphic* target = m_targetGraphic.get();
    // The registered field can replace m_targetGraphic without setTargetGraphic, so a changed
    // target is noticed here.
    if (m_tinted.get() != target) {
        // Hand the previous graphic back untinted; the new one starts untinted.
        if (Graphic* old = m_tinted.get()) {
            Color c = old->color();
            for (int i = 0; i < 4; ++i) {
                if (m_appliedTint[i] > 0.0f) c[i] /= m_appliedTint[i];
            }
            old->setColor(c);
        }
        m_tinted = Ref<Graphic>(target);
        m_appliedTint = kNormalTint;
    }
    // update() leads here each frame; an unchanged tint writes nothing to the graphic.
    if (!target || tint == m_appliedTint) return;
    Color c = target->color();
    for (int i = 0; i < 4; ++i) {
        // A channel of 0.5 becomes 0.5 * 0.78 = 0.39 when pressed, and 0.39 / 0.78 = 0.5 on
        // release. The test avoids dividing by zero.
        float base = m_appliedTint[i] > 0.0f ? c[i] / m_appliedTint[i] : c[i];
        c[i] = base * tint[i];
    }
    target->setColor(c);
    m_appliedTint = tint;
}

void Button::onPointerDown(PointerEventData& /*data*/) {
    if (!isInteractable()) return;
    m_pressed = true;
    refreshTint();
}

void Button::onPointerUp(PointerEventData& /*data*/) {
    m_pressed = false;
    refreshTint();
}

void Button::onPointerClick(PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    m_onClick.invoke();
}

void Button::onEnable() {
    EventSystem::current();
    refreshTint();
}

void Button::onDisable() {
    m_pressed = false;
    applyTint(kNormalTint);
}

// Asks again each frame, because a canvas group above can change without calling the button.
void Button::update() { refreshTint(); }

}  // namespace platform
