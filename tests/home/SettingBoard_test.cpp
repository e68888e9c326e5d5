// The home screen's settings page, built from its own content template under a page object the
// test makes: the version text and its hidden entries (ten taps open the contact window; in
// develop mode a tap opens the developer panel), the sound and music switches with their stored
// values, sprites and analytics events, and the sign-in button. Buttons are pressed through
// their click events; frames are stepped by hand.
#include "home/SettingBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/SocialLoginManager.h"
#include "cloud/SocialLoginManagerCalls.h"
#include "tests/cloud/SocialSignInWorld.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameAudioManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "home/TovanestAudioController.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {
namespace {

using Board = HudManager::SettingBoard;

// The page's parts are static members of the board, so only one page exists at a time and the
// fixture resets it around each test. Tests set the edition, language or mode first and then call
// Build, because the page reads them while it is being built.
class SettingPageTest : public testing::WindowWorld {
protected:
    SettingPageTest() : loader(testing::StartApp(host)) {
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        loader.Version = "1.4.2";
        // The number shown in brackets behind the version, so that 1.4.2 and 37 read "1.4.2(37)".
        GameBundleManager::SetLocalBundleVersionNum(37);
        LocalizationManager::LoadLocal();
        QuilloraPlugin::RuntimeInit();
        GameAudioManager::Init(std::make_unique<TovanestAudioController>());
        social = std::make_unique<testing::SocialSignInWorld>();
        Board::Reset();
    }
    ~SettingPageTest() override {
        Board::Reset();
        // The page reference, the develop mode flag and the language table are static too and
        // would reach the next test unless they were put back here.
        HudManager::settingBoard = {};
        social.reset();
        QuilloraPlugin::Reset();
        App::developMode = false;
        LocalizationManager::m_LocalizationData.clear();
    }

    // Makes the page object, points the home screen at it and builds the page.
    void Build() {
        platform::SceneObject& page = host.runtime().scene().createObject("SettingBoard", manager->layerNormal());
        // Has to be set before OnCreate, which builds under this object and only logs an error
        // when there is none.
        HudManager::settingBoard = platform::Ref<platform::SceneObject>(&page);
        Board::OnCreate();
        Step();
    }
    static void Press(const platform::Ref<platform::Button>& button) {
        // A button the page did not build fails the test here instead of being called through a
        // null reference.
        ASSERT_NE(button, nullptr);
        button->onClick().invoke();
    }
    std::string CurrentPop() const {
        UIWindow* pop = manager->CurrentPop();
        return pop ? pop->Name() : std::string("none");
    }
    // A missing image and an image without a sprite both read "none", so a failed comparison still
    // prints something readable.
    static std::string SpriteOf(const platform::Ref<platform::UiImage>& image) {
        return image && image->sprite() ? image->sprite()->name() : std::string("none");
    }
    // The names of the analytics events in the order they were sent, or an empty list when there
    // is no analytics object.
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        if (GA* ga = QuilloraPlugin::GA()) {
            for (const GA::Event& event : ga->Events()) names.push_back(event.name);
        }
        return names;
    }

    testing::RecordingLoader& loader;
    std::unique_ptr<testing::SocialSignInWorld> social;
};

// The reference is cleared first, so OnCreate finds no page: it logs the fault and leaves the
// board's root unset.
TEST_F(SettingPageTest, WithoutAPageNothingIsBuiltAndTheFaultIsLogged) {
    HudManager::settingBoard = {};
    Board::OnCreate();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no settings page"));
    EXPECT_EQ(Board::trans, nullptr);
}

// Taps 1 to 9 only count. From the tenth on each tap opens the window, and opening it does not
// start the count again, so tap 11 opens it as well and the counter reads 11.
TEST_F(SettingPageTest, TheVersionTextReadsTheBuildAndContentVersionsAndTheTenthTapOpensContact) {
    Build();
    ASSERT_NE(Board::m_versionText, nullptr);
    EXPECT_EQ(Board::m_versionText->text(), "1.4.2(37)");

    for (int tap = 1; tap <= 9; ++tap) {
        Press(Board::m_devBtn);
        Step(3);
        EXPECT_EQ(CurrentPop(), "none") << "tap " << tap;
    }
    Press(Board::m_devBtn);
    Step(3);
    EXPECT_EQ(CurrentPop(), "UIContactUs") << "tap 10";
    // Closed before the next tap, so that the window seen afterwards can only come from tap 11.
    manager->ClosePop();
    Step(3);
    ASSERT_EQ(CurrentPop(), "none");
    Press(Board::m_devBtn);
    Step(3);
    EXPECT_EQ(CurrentPop(), "UIContactUs") << "tap 11";
    EXPECT_EQ(Board::m_clickDevCount, 11);
}

TEST_F(SettingPageTest, InDevelopModeOfADeveloperBuildATapOpensTheDeveloperPanel) {
    // Must come before SetDevelopMode, which refuses to switch on in a build that is not a
    // developer build.
    host.runtime().device().isDevelopmentBuild = true;
    App::SetDevelopMode(true);
    ASSERT_TRUE(App::DevelopMode());
    Build();
    Press(Board::m_devBtn);
    Step(3);
    EXPECT_EQ(CurrentPop(), "UIDevelop");
    EXPECT_EQ(Board::m_clickDevCount, 0) << "the tap counter is left alone";
}

// Two separate checks are covered. The setter refuses the mode, and when the flag is forced on
// behind its back the tap still opens nothing and logs an error.
TEST_F(SettingPageTest, AReleaseBuildNeverOpensTheDeveloperPanel) {
    App::SetDevelopMode(true);  // refused: not a developer build
    EXPECT_FALSE(App::DevelopMode());
    App::developMode = true;  // as if stored data said so anyway
    Build();
    Press(Board::m_devBtn);
    Step(3);
    EXPECT_EQ(CurrentPop(), "none");
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "developer panel opens only"));
}

TEST_F(SettingPageTest, TheSwitchesStoreTheirChannelRedrawAndReport) {
    // Both channels start open, so the first press of each button closes it and the second opens
    // it again.
    App::SetOpenSFX(true);
    App::SetOpenMusic(true);
    Build();
    EXPECT_EQ(SpriteOf(Board::m_soundImg), "c_optionsound");
    EXPECT_FALSE(Board::m_closeSoundLine->gameObject().activeSelf());

    Press(Board::m_soundBtn);
    EXPECT_FALSE(App::OpenSFX());
    // The fallback of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(platform::Prefs::getInt("SoundOpen", -1), 0) << "the choice is stored for the next start";
    EXPECT_EQ(SpriteOf(Board::m_soundImg), "c_optionsound_close");
    EXPECT_TRUE(Board::m_closeSoundLine->gameObject().activeSelf());

    Press(Board::m_musicBtn);
    EXPECT_FALSE(App::OpenMusic());
    EXPECT_EQ(platform::Prefs::getInt("MusicOpen", -1), 0);
    EXPECT_EQ(SpriteOf(Board::m_musicImg), "c_optionmusic_close");
    EXPECT_TRUE(Board::m_closeMusicLine->gameObject().activeSelf());

    Press(Board::m_soundBtn);
    Press(Board::m_musicBtn);
    EXPECT_TRUE(App::OpenSFX());
    EXPECT_TRUE(App::OpenMusic());
    EXPECT_EQ(platform::Prefs::getInt("SoundOpen", -1), 1);
    EXPECT_EQ(SpriteOf(Board::m_musicImg), "c_optionmusic");
    EXPECT_FALSE(Board::m_closeMusicLine->gameObject().activeSelf());
    // The presses went sound, music, sound, music, and each sent one event named after the channel
    // and its new state.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Sound:Action:Close", "Music:Action:Close", "Sound:Action:Open",
                                                  "Music:Action:Open"}));
}

// While signed out, the edition decides the button's sprite. Once signed in it is grey, checked
// here with the first edition's skin.
TEST_F(SettingPageTest, TheSignInButtonIsGoogleOnlyAndGreyOnceSignedIn) {
    struct Case {
        const char* name;
        const AppSkin* edition;
        int signedIn;  // -1: signed out
        const char* sprite;
    };
    const Case cases[] = {
        {"first edition, signed out", &AppSkin::Solvane(), -1, "c_btn_blue_blue"},
        {"second edition, signed out", &AppSkin::Skin2(), -1, "c_btn_blue"},
        {"signed in", &AppSkin::Solvane(), 2, "c_btn_grey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loader.Skin = *c.edition;
        if (c.signedIn == 2) social->SignIn();
        else social->SignOut();
        // The board still holds the previous case's page, so it is cleared before another one is
        // built with the new skin and sign-in state.
        Board::Reset();
        Build();
        EXPECT_TRUE(Board::m_buttonGoogle->gameObject().activeSelf());
        EXPECT_FALSE(Board::m_buttonApple->gameObject().activeSelf());
        EXPECT_EQ(SpriteOf(platform::Ref<platform::UiImage>(Board::m_buttonGoogle->gameObject().getComponent<platform::UiImage>())),
                  c.sprite);
    }
}

// The first press starts a sign-in and the page redraws its button when that succeeds. A press
// after that leads to a toast and must not start another sign-in.
TEST_F(SettingPageTest, ASignInFromThePageRedrawsOnSuccessAndAsksNothingWhenSignedIn) {
    loader.Skin = AppSkin::Solvane();
    Build();
    Press(Board::m_buttonGoogle);
    ASSERT_TRUE(social->KitAsked()) << "the games platform signs in";
    social->Answer(true);
    // Run by hand between the answer and the sprite check, so that the manager has had its turn to
    // act on the answer.
    social->social->Update();
    EXPECT_EQ(SpriteOf(platform::Ref<platform::UiImage>(Board::m_buttonGoogle->gameObject().getComponent<platform::UiImage>())),
              "c_btn_grey");

    // Taken after the successful sign-in, so that the comparison covers the second press alone.
    const int logins = SocialLoginManagerCalls::Of(social->social.get()).LoginCount;
    Press(Board::m_buttonGoogle);
    EXPECT_EQ(SocialLoginManagerCalls::Of(social->social.get()).LoginCount, logins) << "signed in: only the toast";
    Step(2);
    auto* tips = manager->Get<UIGameTips>();
    ASSERT_NE(tips, nullptr);
    // Compared with the localized text for the key, so the test does not depend on the wording.
    EXPECT_EQ(tips->textTips->text(), LocalizationManager::GetLocalizationStr("UISetting_HasLogined"));
}

TEST_F(SettingPageTest, TheFirstEditionHidesTheLanguageFlagsPlaceHolder) {
    loader.Skin = AppSkin::Solvane();
    Build();
    ASSERT_TRUE(Board::m_languageBtn);
    // The flag object is part of the template and must be found. The edition hides it by making it
    // inactive, not by removing it.
    platform::Transform* flag = UIWindow::Find("CurrentLanguage", &Board::m_languageBtn->transform());
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(flag->gameObject().activeSelf()) << "no grey square beside the language's name";
}

TEST_F(SettingPageTest, TheSecondEditionShowsTheCurrentLanguageFlagAndFollowsItsChanges) {
    loader.Skin = AppSkin::Skin2();
    // Set before the page is built, so the first sprite comes from building and the second one
    // from the change message.
    LocalizationManager::SetCurLanguage(GameLanguage::English);
    Build();
    EXPECT_EQ(SpriteOf(Board::m_currentLanguage), "language_english_mini");
    LocalizationManager::SetCurLanguage(GameLanguage::German);
    // The page redraws its flag on this message, which the test sends itself after changing the
    // language.
    MessageCenter::Instance().SendMessage("ON_LANGUAGE_CHANGE");
    EXPECT_EQ(SpriteOf(Board::m_currentLanguage), "language_german_mini");
    // The current language and the message listeners both outlive the test, so the language goes
    // back to English and the listeners are cleared.
    LocalizationManager::SetCurLanguage(GameLanguage::English);
    MessageCenter::Instance().ClearMessage();
}

}  // namespace
}  // namespace tovanest
