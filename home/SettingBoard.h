#pragma once

#include "home/HudManager.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The home screen's settings page (page 4): the sound and music switches, the language chooser,
// the support button, the build's version text (ten taps open the contact window; in develop
// mode a tap opens the developer panel over the main page) and the social sign-in button. Built
// once, from the template "HudSettingBoardContent" placed under the page root; it keeps no state
// but the controls it found and the count of taps on the version text.
class HudManager::SettingBoard {
public:
    SettingBoard() = delete;

    static constexpr const char* ContentTemplate = "HudSettingBoardContent";
    // Taps on the version text outside develop mode before the contact window opens.
    static constexpr int kContactTaps = 10;

    // Builds the page once, when the home screen is created. Without a page root it logs an error
    // and builds nothing.
    static void OnCreate();
    // Redraws the two switches and the sign-in button from the live values.
    static void RefreshBtn();

    static void OnClickSound();
    static void OnClickMusic();
    static void OnClickSupport();
    static void OnClickLanguage();
    // Social sign-in with Google (platform 2), Apple (1) and Facebook (0; bound to nothing).
    static void OnClickGoogle();
    static void OnClickApple();
    static void OnClickFaceBook();
    // Opens the social login window; bound to nothing.
    static void OnOpenLoginPanel();
    // A tap on the version text.
    static void OnClickVersion();

    // Forgets the controls and the tap count (a new run of the home screen in tests).
    static void Reset();

    static inline platform::Ref<platform::Transform> trans;
    static inline platform::Ref<platform::Button> m_soundBtn, m_musicBtn;
    static inline platform::Ref<platform::UiImage> m_soundImg, m_musicImg;
    static inline platform::Ref<platform::Transform> m_closeSoundLine, m_closeMusicLine;
    static inline platform::Ref<platform::Button> m_supportBtn, m_languageBtn;
    static inline platform::Ref<platform::UiImage> m_currentLanguage;
    static inline platform::Ref<platform::Text> m_versionText;
    static inline platform::Ref<platform::Button> m_devBtn;
    static inline platform::Ref<platform::Button> m_buttonGoogle, m_buttonApple;
    static inline int m_clickDevCount = 0;

private:
    static void SocialLogin(int platform, bool refresh);
    static void RefreshCurrentLanguage();
};

}  // namespace tovanest
