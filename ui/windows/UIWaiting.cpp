/*
 * Counts frame time while the overlay is active and then reveals the close button. ShowWaiting
 * restarts the count even on an overlay already shown, where Show itself does nothing.
 */
#include "ui/windows/UIWaiting.h"

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tovanest {

void UIWaiting::OnCreate() {
    m_textTips = GetChildComponent<platform::Text>("TextTips");
    m_buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    AddClickEvent(m_buttonClose.get(), [this] { Hide(true); });
}

void UIWaiting::ShowWaiting(float waitingTime, const std::string& content) {
    if (platform::Text* label = m_textTips.get(); label && label->text() != content) label->setText(content);
    m_currentTime = 0.0f;
    m_waitingTime = waitingTime;
    if (platform::Button* close = m_buttonClose.get()) close->gameObject().setActive(false);
    Show(true);
}

void UIWaiting::OnUpdate() {
    // Zero means no countdown is running, either because none was asked for or because the button
    // has already been revealed and the time was cleared below.
    if (m_waitingTime <= 0.0f) return;
    m_currentTime += platform::Time::deltaTime();
    if (m_currentTime < m_waitingTime) return;
    m_currentTime = 0.0f;
    m_waitingTime = 0.0f;
    if (platform::Button* close = m_buttonClose.get()) close->gameObject().setActive(true);
}

}  // namespace tovanest
