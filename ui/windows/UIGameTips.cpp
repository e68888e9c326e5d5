/*
 * Shows a short text and hides it when its time runs out. The direct show calls and the kept text
 * all go through Start, which sets the text and the seconds left; OnUpdate then counts those down.
 */
#include "ui/windows/UIGameTips.h"

#include "framework/data/LocalizationManager.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace tovanest {

void UIGameTips::OnCreate() {
    imageBG = Find("ImageBG", transform.get());
    textTips = GetChildComponent<platform::Text>("TextTips");
}

void UIGameTips::Start(const std::string& content, float duration) {
    m_duration = duration;
    if (platform::Text* label = textTips.get(); label && label->text() != content) label->setText(content);
    // Done after the text is set, so the background is laid out for the new text before the window
    // shows.
    if (platform::Transform* background = imageBG.get()) platform::Layout::rebuildImmediate(*background);
    showing = true;
    Show(true);
}

void UIGameTips::ShowTextTips(const std::string& content, float duration) { Start(content, duration); }

void UIGameTips::ShowLocalizationTips(const std::string& localizationKey, float duration) {
    Start(LocalizationManager::GetLocalizationStr(localizationKey), duration);
}

void UIGameTips::SetMapPopTips(const std::string& content, float duration) {
    m_content = content;
    m_contentDuration = duration;
}

void UIGameTips::PopOnMap() {
    if (m_content.empty()) return;
    const std::string content = std::move(m_content);
    // A moved-from string has no guaranteed value; clearing it makes a second call do nothing.
    m_content.clear();
    Start(content, m_contentDuration);
}

void UIGameTips::OnUpdate() {
    if (!showing) return;
    // Tested before the subtraction: 0.03 s at 0.02 s a frame leaves 0.01, then -0.01, and the
    // third update hides.
    if (m_duration <= 0.0f) {
        showing = false;
        Hide(true);
        return;
    }
    m_duration -= platform::Time::deltaTime();
}

}  // namespace tovanest
