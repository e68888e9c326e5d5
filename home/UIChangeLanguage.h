#pragma once

#include <array>

#include "framework/data/GameLanguage.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform

namespace tovanest {

// The language chooser of the settings page: one button per language, cloned from the template
// button "ButtonLanguage" under "ButtonGroup", with the mark "ImageSelect" on the current one.
// Choosing another language stores it, loads its bundle and, once loaded, closes the window with
// the toast "Tip_LanguageChange".
class UIChangeLanguage : public UIWindow {
public:
    static constexpr int kLanguageCount = static_cast<int>(GameLanguage::MaxCount);

    // The choice of a language (a number below kLanguageCount).
    void OnSelectLanguage(int language);
    // Shows each "ImageSelect" exactly for the current language.
    void RefreshLanguage();

    platform::Ref<platform::Button> m_buttonClose;
    platform::Ref<platform::Button> m_buttonLanguage;
    platform::Ref<platform::Transform> m_buttonGroup;
    std::array<platform::Ref<platform::Transform>, kLanguageCount> m_languageSelects{};
    std::array<platform::Ref<platform::Button>, kLanguageCount> m_languageButtons{};
    platform::Ref<platform::Button> underBtn;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;
};

}  // namespace tovanest
