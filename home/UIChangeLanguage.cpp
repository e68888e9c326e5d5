/*
 * Builds one button per language from a template, marks the current language and switches to the
 * one the player picks. A language's number in GameLanguage is also its index in both arrays and
 * the number its click handler passes on, so these must stay in step. OnCreate fills the arrays,
 * OnPreShow refreshes the marks each time, and OnSelectLanguage closes the window only from the
 * bundle's callback.
 */
#include "home/UIChangeLanguage.h"

#include <cctype>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/data/DB.h"
#include "framework/util/GameObjectPool.h"
#include "framework/data/LocalizationManager.h"
#include "home/HomeWindows.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace tovanest {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold. A language named "English" thus leads to the sprite "c_language_english".
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void UIChangeLanguage::OnCreate() {
    m_buttonGroup = Find("ButtonGroup", transform.get());
    m_buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    m_buttonLanguage = GetChildComponent<platform::Button>("ButtonLanguage");
    AddClickEvent(m_buttonClose.get(), [] { HomeWindows::ClosePop(); });
    // If the template or the group is missing, no language buttons are made, but the rest of the
    // window is still set up.
    if (m_buttonLanguage && m_buttonGroup) {
        const platform::SceneObject& original = m_buttonLanguage->gameObject();
        for (int language = 0; language < kLanguageCount; ++language) {
            platform::SceneObject* clone = GameObjectPool::Instance().CreateObject(original, GameObjectPool::CacheLevel::NoCache);
            // A failed copy leaves its slots in both arrays empty; RefreshLanguage skips an empty
            // mark.
            if (!clone) continue;
            clone->transform().setParent(m_buttonGroup.get(), false);
            clone->setName(original.name() + std::to_string(language));
            const std::string name = LocalizationManager::LanguageName(static_cast<GameLanguage>(language));
            if (auto* image = clone->getComponent<platform::UiImage>()) {
                image->setSprite(GameBundleManager::GetSprite("c_language_" + Lower(name)));
            }
            auto* button = clone->getComponent<platform::Button>();
            m_languageButtons[static_cast<std::size_t>(language)] = platform::Ref<platform::Button>(button);
            // The number is captured by value, so each button keeps its own language after the
            // loop has moved on.
            AddClickEvent(button, [this, language] { OnSelectLanguage(language); });
            m_languageSelects[static_cast<std::size_t>(language)] =
                platform::Ref<platform::Transform>(Find("ImageSelect", &clone->transform()));
        }
        // The template stands for no language itself, so it is hidden once the copies are made.
        m_buttonLanguage->gameObject().setActive(false);
    }
    underBtn = GetChildComponent<platform::Button>("UnderBtn");
    AddClickEvent(underBtn.get(), [] { HomeWindows::ClosePop(); });
}

void UIChangeLanguage::OnPreShow() { RefreshLanguage(); }

void UIChangeLanguage::RefreshLanguage() {
    const int current = static_cast<int>(LocalizationManager::CurLanguage());
    for (int language = 0; language < kLanguageCount; ++language) {
        if (platform::Transform* mark = m_languageSelects[static_cast<std::size_t>(language)].get()) {
            mark->gameObject().setActive(language == current);
        }
    }
}

void UIChangeLanguage::OnSelectLanguage(int language) {
    if (language < 0 || language >= kLanguageCount) {
        LogError("no language " + std::to_string(language));
        return;
    }
    // Picking the current language changes nothing and leaves the window open.
    if (language == static_cast<int>(LocalizationManager::CurLanguage())) return;
    // The load call below is given no language, so the new one must be made current first.
    LocalizationManager::SetCurLanguage(static_cast<GameLanguage>(language));
    DB::SetInt(LocalizationManager::kUserLanguageKey, language);
    // The callback captures nothing of the window, so it does not depend on the window still
    // existing when the load ends.
    LocalizationManager::LoadLanguageBundle(nullptr, [](IBundleRequestState&) {
        HomeWindows::ClosePop();
        HomeWindows::Toast("Tip_LanguageChange", 2.0f);
    });
}

void UIChangeLanguage::OnBackKey() { HomeWindows::ClosePop(); }

}  // namespace tovanest
