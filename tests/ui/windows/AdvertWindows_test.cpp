// The advertising side's small windows on the game's own templates: the consent window, the
// tracking guide and the mock advert.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameAudioManager.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIMockADS.h"
#include "ui/windows/UIOpenIDFA.h"
#include "ui/windows/UIPrivacyPolicy.h"

namespace tovanest {
namespace {

using State_ = UIWindowManager::UIWindowState;

class AdvertWindowsTest : public testing::WindowWorld {
protected:
    // An accepted consent is stored under this key, so it is removed before each test; a value
    // left by an earlier one would break the checks that nothing was stored.
    AdvertWindowsTest() { DB::DeleteKey("AdsGdpr"); }

    // The consent window popped as the ad adapter pops it, asking for consent.
    UIPrivacyPolicy* PopConsent(std::string_view templateName = "") {
        // A static shared by all windows, set before the window is fetched or created. The address
        // texts and the consent flag are likewise given before the pop, and the four frames after
        // it, 1 s in all, let the show finish.
        UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
        UIPrivacyPolicy* window =
            templateName.empty() ? manager->Get<UIPrivacyPolicy>() : manager->Create<UIPrivacyPolicy>(templateName);
        Step(1, 0.5f);
        window->SetPrivacyPolicy(true, "https://terms.test", "https://privacy.test");
        manager->Pop(window);
        Step(4, 0.25f);
        return window;
    }
    // Needs both: a window that is still hiding does not count, nor does a hidden one that the
    // manager still holds as its current pop-up.
    bool Closed(const UIWindow& window) const { return window.State == State_::Hide && manager->CurrentPop() == nullptr; }
};

TEST_F(AdvertWindowsTest, AcceptingStoresConsentAndClosesThePopUp) {
    UIPrivacyPolicy* window = PopConsent();
    ASSERT_EQ(window->State, State_::Show);
    ASSERT_NE(window->buttonClose.get(), nullptr);
    EXPECT_TRUE(window->buttonClose->gameObject().activeSelf()) << "asking for consent, it can be closed";
    Click(*window, "Panel/ButtonService");
    Step(3, 0.25f);
    Click(*window, "Panel/ButtonPrivacy");
    // The whole list is compared, so the order must follow the clicks and nothing else may have
    // been opened.
    EXPECT_EQ(platform::AppServices::openedURLs(), (std::vector<std::string>{"https://terms.test", "https://privacy.test"}));
    Step(3, 0.25f);
    Click(*window, "Panel/ButtonAccept");
    Step(4, 0.25f);
    // The default of 0 makes a missing key fail this check, just like a stored refusal.
    EXPECT_EQ(DB::GetInt("AdsGdpr", 0), 1);
    EXPECT_TRUE(Closed(*window));
}

TEST_F(AdvertWindowsTest, TheCloseButtonStoresNothing) {
    UIPrivacyPolicy* window = PopConsent();
    Click(*window, "Panel/ButtonClose");
    Step(4, 0.25f);
    // Asks for the key and not for its value, so a stored 0 would fail as well.
    EXPECT_FALSE(DB::HasKey("AdsGdpr"));
    EXPECT_TRUE(Closed(*window));
}

TEST_F(AdvertWindowsTest, AConsentTemplateWithoutACloseButtonIsLeftByAccepting) {
    UIPrivacyPolicy* window = PopConsent("UITestPrivacyNoClose");
    ASSERT_EQ(window->State, State_::Show);
    // The button is null for such a template, so code that uses it has to check first.
    EXPECT_EQ(window->buttonClose.get(), nullptr);
    // Goes through entries of every level, so even a warning that names the button would fail.
    for (const auto& entry : platform::Log::entries()) {
        EXPECT_EQ(entry.text.find("ButtonClose"), std::string::npos) << "a missing close button is no error: " << entry.text;
    }
    Click(*window, "Panel/ButtonAccept");
    Step(4, 0.25f);
    EXPECT_EQ(DB::GetInt("AdsGdpr", 0), 1);
    EXPECT_TRUE(Closed(*window));
}

TEST_F(AdvertWindowsTest, WithoutAskingForConsentAcceptDoesNothing) {
    UIPrivacyPolicy* window = PopConsent();
    // Cleared after the window has been popped, so the flag has to be read at the time of the
    // click and not when the window was set up.
    window->isGdpr = false;
    Click(*window, "Panel/ButtonAccept");
    Step(4, 0.25f);
    EXPECT_FALSE(DB::HasKey("AdsGdpr"));
    EXPECT_EQ(window->State, State_::Show);
}

TEST_F(AdvertWindowsTest, OnAndroidTheTrackingGuideShowsTheOlderSystemsPictureAndText) {
    UIOpenIDFA* guide = GetOnQuarterSecondShows<UIOpenIDFA>();
    guide->ShowTips();
    Step(4, 0.25f);
    ASSERT_EQ(guide->State, State_::Show);
    ASSERT_NE(guide->imageIcon->sprite().get(), nullptr);
    EXPECT_EQ(guide->imageIcon->sprite()->name(), "c_idfa_13");
    // Compared with the lookup of the same key and not with a fixed text, so the check does not
    // depend on the wording of the table.
    EXPECT_EQ(guide->textTips->text(), LocalizationManager::GetLocalizationStr("UI_Tracking2"));
    Click(*guide, "ImageMask");
    Step(4, 0.25f);
    EXPECT_EQ(guide->State, State_::Hide);
}

// However the mock advert goes, its callback runs once, and the game's sound comes back.
TEST_F(AdvertWindowsTest, TheMockAdvertsCallbackRunsOnceHoweverItCloses) {
    // A silent controller that only counts UnPause calls. The audio manager takes ownership of it,
    // so the count goes through a reference to a variable of the test, which can still read it.
    struct Sound : GameAudioManager::IAudioController {
        explicit Sound(int& resumed) : resumed(resumed) {}
        void PlaySound(std::string_view) override {}
        void PlayMusic(std::string_view) override {}
        void OpenMusic() override {}
        void CloseMusic() override {}
        void Pause(float) override {}
        void StopMusic(float) override {}
        void StopSound(std::string_view, float) override {}
        void UnPause(float) override { ++resumed; }
        void AutoPlayMusic() override {}
        void OpenSound() override {}
        void CloseSound() override {}
        void PlayMultipleSound(std::string_view, int, float, float) override {}
        void Update() override {}
        int& resumed;
    };
    int resumed = 0;
    App::SetOpenMusic(true);
    GameAudioManager::Init(std::make_unique<Sound>(resumed));
    UIMockADS* mock = GetOnQuarterSecondShows<UIMockADS>();
    // Both rounds use the same window, so the second also shows that nothing of the first advert's
    // callback is left behind.
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "its cancel button" : "hidden by the game");
        int ran = 0;
        resumed = 0;
        mock->MockADS("An advert for nothing", [&] { ++ran; });
        Step(4, 0.25f);
        EXPECT_EQ(UIWindow::GetChildComponent<platform::Text>("MockMsg", mock->transform.get())->text(), "An advert for nothing");
        if (byButton) {
            Click(*mock, "Panel/CancelBtn");
        } else {
            mock->Hide(true);
        }
        Step(4, 0.25f);
        EXPECT_EQ(mock->State, State_::Hide);
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(resumed, 1);
        // Hides a window that is already hidden: the callback was used up by the first hide, so
        // the count must stay at 1.
        mock->Hide(true);
        Step(2, 0.25f);
        EXPECT_EQ(ran, 1) << "never twice";
    }
}

}  // namespace
}  // namespace tovanest
