#include "home/UIPreGameTips.h"

#include <utility>

#include "framework/LocalizationManager.h"

namespace tovanest {

UIPreGameTips& UIPreGameTips::Instance() {
    static UIPreGameTips box;
    return box;
}

UIPreGameTips& UIPreGameTips::SetTitle(std::string_view text) {
    m_title = text.empty() ? LocalizationManager::GetLocalizationStr("UI_Message") : std::string(text);
    return *this;
}

UIPreGameTips& UIPreGameTips::SetTips(std::string_view text) {
    m_tips = std::string(text);
    return *this;
}

UIPreGameTips& UIPreGameTips::SetCenterButton(std::function<void()> action, std::string_view text) {
    m_centerAction = std::move(action);
    m_centerText = text.empty() ? LocalizationManager::GetLocalizationStr("UI_Btn_OK") : std::string(text);
    return *this;
}

void UIPreGameTips::ShowMessage() {
    m_showing = true;
    ++m_showCount;
}

void UIPreGameTips::ClickCenterButton() {
    if (!m_showing) return;
    m_showing = false;
    if (m_centerAction) std::exchange(m_centerAction, nullptr)();
}

void UIPreGameTips::Reset() {
    Instance() = UIPreGameTips{};
    Unloaded = false;
}

}  // namespace tovanest
