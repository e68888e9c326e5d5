/*
 * Builds the settings page, hooks up its buttons and keeps their pictures in step with the live
 * settings. OnCreate has to run first, since it fills the static references that the other methods
 * draw through; a control it does not find stays empty and is skipped when drawing. The sound and
 * music taps change the setting through the audio manager and then redraw, so the page holds no
 * copy of either setting. The sign-in taps meet in SocialLogin, whose callbacks may redraw the
 * page or show a failure box.
 */
#include "home/SettingBoard.h"

#include <cctype>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/SocialLoginManager.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "home/HomeWindows.h"
#include "home/UIChangeLanguage.h"
#include "home/UIContactUs.h"
#include "home/UIDevelop.h"
#include "home/UILoginFacebook.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/widgets/PageView.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {
namespace {

constexpr const char* kTag = "SettingBoard";

template <class T>
T* Child(platform::Transform* under, const char* name) {
    return UIWindow::GetChildComponent<T>(name, under);
}

// Skips an empty image, so callers can pass a control the page does not have.
void SetSprite(platform::UiImage* image, const std::string& name) {
    if (image) image->setSprite(GameBundleManager::GetSprite(name));
}

void SetShown(platform::Transform* object, bool shown) {
    if (object) object->gameObject().setActive(shown);
}

// False while no edition is set, so a missing skin is handled like an edition other than the one
// asked for.
bool IsEdition(const AppSkin& edition) {
    const AppSkin* skin = App::Skin();
    return skin && *skin == edition;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void LogEvent(const char* name) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
}

}  // namespace

void HudManager::SettingBoard::OnCreate() {
    platform::SceneObject* page = HudManager::settingBoard.get();
    if (!page) {
        GameDebug::LogError(kTag, "the home screen has no settings page; the page is not built");
        return;
    }
    platform::SceneObject* content = GameObjectPool::Instance().CreatePrefab(ContentTemplate, &page->transform());
    if (!content) {
        GameDebug::LogError(kTag, std::string("the page content \"") + ContentTemplate + "\" is missing");
        return;
    }
    // Holds the page root, not the new content. The lookups below start from this root, so the
    // content has to be placed under it before they run.
    trans = platform::Ref<platform::Transform>(&page->transform());
    platform::Transform* root = trans.get();

    m_soundBtn = Child<platform::Button>(root, "SoundBtn");
    AddClickEvent(m_soundBtn.get(), OnClickSound);
    if (m_soundBtn) {
        m_soundImg = m_soundBtn->gameObject().getComponent<platform::UiImage>();
        // Searched for under its own button because the music button has a child with the same
        // name; a search from the page root could not tell the two apart.
        m_closeSoundLine = UIWindow::Find("Line", &m_soundBtn->transform());
    }
    m_musicBtn = Child<platform::Button>(root, "MusicBtn");
    AddClickEvent(m_musicBtn.get(), OnClickMusic);
    if (m_musicBtn) {
        m_musicImg = m_musicBtn->gameObject().getComponent<platform::UiImage>();
        m_closeMusicLine = UIWindow::Find("Line", &m_musicBtn->transform());
    }

    m_supportBtn = Child<platform::Button>(root, "SupportBtn");
    AddClickEvent(m_supportBtn.get(), OnClickSupport);
    m_languageBtn = Child<platform::Button>(root, "LanguageBtn");
    AddClickEvent(m_languageBtn.get(), OnClickLanguage);

    // In this edition the flag is drawn once now and again on each language message. The listener
    // captures nothing, as the page's state is all static.
    if (IsEdition(AppSkin::Skin2())) {
        m_currentLanguage = Child<platform::UiImage>(root, "CurrentLanguage");
        RefreshCurrentLanguage();
        MessageCenter::Instance().AddListener("ON_LANGUAGE_CHANGE", MessageCenter::MessageNoParam([] { RefreshCurrentLanguage(); }));
    } else if (platform::UiImage* flag = Child<platform::UiImage>(root, "CurrentLanguage")) {
        // The first edition's language button has no flag: its place holder stays hidden.
        flag->gameObject().setActive(false);
    }

    m_versionText = Child<platform::Text>(root, "VersionText");
    if (m_versionText) {
        // Version "1.4.0" with local bundle number 35 reads "1.4.0(35)".
        m_versionText->setText(App::Version() + "(" + std::to_string(GameBundleManager::LocalBundleVersionNum()) + ")");
        // The tap target is a button on the text's own object, so without the text there is no
        // version button either.
        m_devBtn = m_versionText->gameObject().getComponent<platform::Button>();
    }
    AddClickEvent(m_devBtn.get(), OnClickVersion);

    m_buttonGoogle = Child<platform::Button>(root, "ButtonGoogle");
    AddClickEvent(m_buttonGoogle.get(), OnClickGoogle);
    m_buttonApple = Child<platform::Button>(root, "ButtonApple");
    AddClickEvent(m_buttonApple.get(), OnClickApple);

    // Comes last because it draws through the references found above.
    RefreshBtn();
}

void HudManager::SettingBoard::RefreshCurrentLanguage() {
    const std::string name = LocalizationManager::LanguageName(LocalizationManager::CurLanguage());
    // A language named "English" gives the sprite "language_english_mini".
    SetSprite(m_currentLanguage.get(), "language_" + Lower(name) + "_mini");
}

void HudManager::SettingBoard::RefreshBtn() {
    const bool music = App::OpenMusic();
    SetSprite(m_musicImg.get(), music ? "c_optionmusic" : "c_optionmusic_close");
    // The line is shown exactly when the switch is off, so it changes together with the picture.
    SetShown(m_closeMusicLine.get(), !music);
    const bool sound = App::OpenSFX();
    SetSprite(m_soundImg.get(), sound ? "c_optionsound" : "c_optionsound_close");
    SetShown(m_closeSoundLine.get(), !sound);

    // Hidden again on every redraw, so showing this button from elsewhere would last only until
    // the next one.
    if (m_buttonApple) m_buttonApple->gameObject().setActive(false);
    if (m_buttonGoogle) {
        m_buttonGoogle->gameObject().setActive(true);
        // A missing sign-in manager counts as signed out.
        const bool signedIn = SocialLoginManager::Instance && SocialLoginManager::Instance->HasLogined();
        // Signed in wins over the edition, which only matters for the signed-out picture. Grey is
        // just a look: nothing here disables the button, and a tap on it then gets the toast in
        // SocialLogin.
        const std::string sprite = signedIn ? "c_btn_grey" : IsEdition(AppSkin::Solvane()) ? "c_btn_blue_blue" : "c_btn_blue";
        SetSprite(m_buttonGoogle->gameObject().getComponent<platform::UiImage>(), sprite);
    }
}

// The setting is read before it is changed, so the event names the action taken: with sound on,
// the tap closes it and logs "Sound:Action:Close". The redraw then reads the setting again.
void HudManager::SettingBoard::OnClickSound() {
    if (App::OpenSFX()) {
        GameAudioManager::CloseSound();
        LogEvent("Sound:Action:Close");
    } else {
        GameAudioManager::OpenSound();
        LogEvent("Sound:Action:Open");
    }
    RefreshBtn();
}

void HudManager::SettingBoard::OnClickMusic() {
    if (App::OpenMusic()) {
        GameAudioManager::CloseMusic();
        LogEvent("Music:Action:Close");
    } else {
        GameAudioManager::OpenMusic();
        LogEvent("Music:Action:Open");
    }
    RefreshBtn();
}

void HudManager::SettingBoard::OnClickSupport() { HomeWindows::Toast("UIMyHome_CommingSoon", 2.0f); }

void HudManager::SettingBoard::OnClickLanguage() { HomeWindows::Pop<UIChangeLanguage>(); }

void HudManager::SettingBoard::OnClickGoogle() { SocialLogin(2, true); }
void HudManager::SettingBoard::OnClickApple() { SocialLogin(1, true); }
// Passes false, so a successful sign-in this way leaves the button's picture alone until the next
// RefreshBtn.
void HudManager::SettingBoard::OnClickFaceBook() { SocialLogin(0, false); }

void HudManager::SettingBoard::OnOpenLoginPanel() { HomeWindows::Pop<UILoginFacebook>(); }

void HudManager::SettingBoard::SocialLogin(int platform, bool refresh) {
    SocialLoginManager* social = SocialLoginManager::Instance;
    if (!social) {
        GameDebug::LogError(kTag, "no social sign-in manager");
        return;
    }
    // Ends here with a toast, so a second sign-in is not started over an existing one.
    if (social->HasLogined()) {
        HomeWindows::Toast("UISetting_HasLogined", 2.0f);
        return;
    }
    // The callbacks hold at most a copy of the refresh flag; the page is static, so they depend on
    // no page object being alive when they run.
    social->Login(
        [refresh] {
            GameDebug::Log("HUD", "LoginSuccess");
            if (refresh) RefreshBtn();
        },
        [] {
            GameDebug::Log("HUD", "LoginFail");
            // Without a message box the failure is only logged.
            if (UIMessageBox* box = HomeWindows::Get<UIMessageBox>()) {
                box->SetTitle(LocalizationManager::GetLocalizationStr("UIMessageBox_LoginFail"))
                    .SetTips(LocalizationManager::GetLocalizationStr("UIMessageBox_LoginFailTip"))
                    .SetCenterButton(nullptr)
                    .ShowMessage();
            }
        },
        platform);
}

void HudManager::SettingBoard::OnClickVersion() {
    // Develop mode returns before the counter, so only taps outside it count towards the contact
    // window.
    if (App::DevelopMode()) {
        if (PageView* view = HudManager::pageView.get()) view->pageTo(2);
        UIDevelop::Open();
        return;
    }
    ++m_clickDevCount;
    // Taps 1 to 9 stop here and the tenth opens the window. The count is not set back, so later
    // taps open it too until Reset.
    if (m_clickDevCount < kContactTaps) return;
    HomeWindows::Pop<UIContactUs>();
}

// Until OnCreate runs again, RefreshBtn finds empty references and draws nothing.
void HudManager::SettingBoard::Reset() {
    trans = {};
    m_soundBtn = m_musicBtn = {};
    m_soundImg = m_musicImg = m_currentLanguage = {};
    m_closeSoundLine = m_closeMusicLine = {};
    m_supportBtn = m_languageBtn = m_devBtn = m_buttonGoogle = m_buttonApple = {};
    m_versionText = {};
    m_clickDevCount = 0;
}

}  // namespace tovanest
