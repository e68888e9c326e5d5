#include "home/UIPreGameTips.h"

#include <utility>

#include "framework/LocalizationManager.h"

namespace tovanest {

bool UIPreGameTips::Unloaded = false;

namespace {
std::unique_ptr<UIPreGameTips>& Held() {
    static std::unique_ptr<UIPreGameTips> instance;
    return instance;
}
}  // namespace

UIPreGameTips& UIPreGameTips::Instance() {
    std::unique_ptr<UIPreGameTips>& held = Held();
    if (!held) held.reset(new UIPreGameTips());
    return *held;
}

void UIPreGameTips::Unload() {
    Unloaded = true;
    Held().reset();
}

void UIPreGameTips::Reset() {
    Unloaded = false;
    Held().reset();
}

void UIPreGameTips::ShowMessage() {
    m_showing = true;
    ++m_showCount;
}

UIPreGameTips& UIPreGameTips::SetTitle(const std::string& text) {
    m_title = text.empty() ? LocalizationManager::GetLocalizationStr("UI_Message") : text;
    return *this;
}

UIPreGameTips& UIPreGameTips::SetTips(const std::string& text) {
    m_tips = text;
    return *this;
}

UIPreGameTips& UIPreGameTips::SetCenterButton(Action action, const std::string& text) {
    m_onCenter = std::move(action);
    m_centerText = text.empty() ? LocalizationManager::GetLocalizationStr("UI_Btn_OK") : text;
    return *this;
}

void UIPreGameTips::ClickCenter() {
    if (!m_showing) return;
    m_showing = false;
    Action action = std::move(m_onCenter);
    m_onCenter = nullptr;
    if (action) action();
}

}  // namespace tovanest
