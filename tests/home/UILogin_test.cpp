// The start screen's window on the game's own template: how the play button comes in for a fresh
// install, a returning guest and a signed-in player, the play press entering the home screen once,
// and the Google sign-in's success and failure. Presses go through the canvas by path; the social
// sign-in is the scriptable stand-in; frames are stepped by hand.
#include "home/UILogin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cloud/SocialLoginManager.h"
#include "tests/cloud/SocialSignInWorld.h"
#include "framework/app/App.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileManager.h"
#include "ui/windows/UIMessageBox.h"

namespace tovanest {
namespace {

using WindowState = UIWindowManager::UIWindowState;

// The fixture shows the start window, which has no buttons until ShowPlayBtn reads the install
// state and the sign-in state and brings in the fitting ones. Entering the home screen is replaced
// by a counter, so the tests can tell how often a press or a sign-in led there. Sign-in results
// reach the window when the social manager's Update runs after the answer. Timer, AgileManager,
// the install state and the EnterHome hook are shared statics that the destructor puts back.
class LoginWindowTest : public testing::WindowWorld {
protected:
    LoginWindowTest() {
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        LocalizationManager::LoadLocal();
        Timer::Reset();
        // Timer and AgileManager move on from this hook, by the frame's delta time, so delayed and
        // animated changes follow the hand-stepped frames.
        m_presets = host.runtime().registerPhaseHook(platform::Phase::Update, [] {
            Timer::AdvanceClocks(platform::Time::deltaTime());
            AgileManager::Update();
        });
        // The real function is kept for the destructor, because the replacement captures this
        // fixture and must not outlive it.
        m_enterHome = UILogin::EnterHome;
        UILogin::EnterHome = [this] { ++entered; };
        login = GetOnQuarterSecondShows<UILogin>();
        login->Show(true);
        Step(4);
    }
    ~LoginWindowTest() override {
        UILogin::EnterHome = m_enterHome;
        App::installState = App::InstallState::Normal;
        // Unhooked before the two resets, so no frame can drive them again after they are cleared.
        host.runtime().unregisterPhaseHook(m_presets);
        AgileManager::Reset();
        Timer::Reset();
        LocalizationManager::m_LocalizationData.clear();
    }
    static bool Shown(const platform::Ref<platform::Button>& button) {
        // Looks at the whole parent chain: a button that is active itself still counts as hidden
        // under an inactive parent, and so does a missing one.
        return button != nullptr && button->gameObject().activeInHierarchy();
    }
    bool MaskShown() const { return login->m_loadingMask->gameObject().activeSelf(); }
    // Shows the guest's buttons and lets the Google button come in.
    void ShowGuestButtons() {
        // A normal install without a sign-in is the returning guest, the one case in which the
        // Google button appears.
        App::installState = App::InstallState::Normal;
        login->ShowPlayBtn();
        Step(4);
        ASSERT_TRUE(Shown(login->m_buttonGoogle));
    }

    testing::SocialSignInWorld social;
    UILogin* login = nullptr;
    int entered = 0;

private:
    platform::Runtime::HookId m_presets = 0;
    std::function<void()> m_enterHome;
};

TEST_F(LoginWindowTest, ItStartsWithNoButtonsAndNoMask) {
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->State, WindowState::Show);
    EXPECT_FALSE(Shown(login->m_loginBtn));
    EXPECT_FALSE(Shown(login->m_buttonGoogle));
    EXPECT_FALSE(Shown(login->m_buttonApple));
    EXPECT_FALSE(MaskShown());
}

TEST_F(LoginWindowTest, ThePlayButtonComesInAsThePlayerStands) {
    enum class Player { FreshInstall, ReturningGuest, SignedIn };
    struct Case {
        Player player;
        const char* label;
        // Two samples are needed for the guest: the Google button is still absent at 0.1 s and
        // there at 0.5 s, so it comes in after the play button.
        bool googleAt01, googleAt05;  // the Google button 0.1 s and 0.5 s after ShowPlayBtn
    };
    const Case cases[] = {{Player::FreshInstall, "Play", false, false},
                          {Player::ReturningGuest, "Play as Guest", false, true},
                          {Player::SignedIn, "Play", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.player));
        // The window is made anew for each case, since ShowPlayBtn changes labels, visibility and
        // positions that would carry over; the step after it lets a frame pass before the next
        // window is fetched.
        manager->Destory<UILogin>();
        Step();
        login = manager->Get<UILogin>();
        login->Show(true);
        Step(4);
        App::installState = c.player == Player::FreshInstall ? App::InstallState::Install : App::InstallState::Normal;
        if (c.player == Player::SignedIn) social.SignIn();
        else social.SignOut();
        // Read before ShowPlayBtn, so that it is the button's place in the template and not one
        // reached during an animation.
        const platform::Vector3 googlePlace = login->m_buttonGoogle->transform().localPosition();

        login->ShowPlayBtn();
        Step(1, 0.1f);
        EXPECT_TRUE(Shown(login->m_loginBtn));
        EXPECT_EQ(login->guestText->text(), c.label);
        EXPECT_EQ(Shown(login->m_buttonGoogle), c.googleAt01);
        // Four more steps of 0.1 s bring the total to 0.5 s.
        Step(4, 0.1f);
        EXPECT_EQ(Shown(login->m_buttonGoogle), c.googleAt05);
        if (c.player == Player::SignedIn) {
            EXPECT_EQ(login->m_loginBtn->transform().localPosition(), googlePlace) << "in the Google button's place";
        }
        EXPECT_FALSE(Shown(login->m_buttonApple));
    }
}

TEST_F(LoginWindowTest, PressingPlayTwiceEntersTheHomeScreenOnce) {
    ShowGuestButtons();
    Click(*login, "BtnLogin");
    EXPECT_EQ(entered, 1);
    // The first press switches the button off. The second comes after the debounce has passed, so
    // the debounce cannot be what keeps the count at 1.
    EXPECT_FALSE(login->m_loginBtn->interactable());
    Step(4);  // past the click debounce
    Click(*login, "BtnLogin");
    EXPECT_EQ(entered, 1);
}

TEST_F(LoginWindowTest, AGoogleSignInEntersTheHomeScreen) {
    ShowGuestButtons();
    Click(*login, "BtnGoogle");
    EXPECT_TRUE(MaskShown()) << "waiting for the sign-in";
    EXPECT_TRUE(login->m_TextWaiting->gameObject().activeSelf());
    EXPECT_TRUE(social.KitAsked()) << "the games platform signs in";
    Step(1, 1.0f);
    EXPECT_LT(login->m_TextWaiting->color().a, 1.0f) << "the waiting text fades";
    // Asking the kit is not enough: the home screen waits for the answer and the Update that
    // delivers it.
    EXPECT_EQ(entered, 0);

    social.Answer(true);
    social.social->Update();
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(MaskShown());
    // Both buttons are off after the success, so a late press cannot enter the home screen a
    // second time.
    EXPECT_FALSE(login->m_loginBtn->interactable());
    EXPECT_FALSE(login->m_buttonGoogle->interactable());
}

TEST_F(LoginWindowTest, AFailedSignInShowsTheBoxAndThePlayerMayTryAgain) {
    ShowGuestButtons();
    Click(*login, "BtnGoogle");
    social.Answer(false);
    social.social->Update();
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(MaskShown());
    UIMessageBox* box = manager->Get<UIMessageBox>(UIWindowManager::GetWindowName<UIMessageBox>());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsActive());
    EXPECT_EQ(box->textTitle->text(), "Login Failed");
    EXPECT_EQ(box->textTips->text(), "Could not log in. Please try again later.");
    EXPECT_EQ(box->textButtonCenter->text(), "OK");
    EXPECT_TRUE(box->buttonCenter->gameObject().activeSelf());
    // Unlike a success, a failure leaves the play button usable, so the player can still go in as
    // a guest.
    EXPECT_TRUE(login->m_loginBtn->interactable());

    Step(4);
    // The box is put away before the second try, which calls the handler directly and so does not
    // depend on the canvas or the click debounce.
    box->Hide(true);
    Step(4);
    login->OnClickGoogleLogin();
    EXPECT_TRUE(MaskShown());
    social.Answer(true);
    social.social->Update();
    // The count covers both tries: the failed one added nothing and the second added one.
    EXPECT_EQ(entered, 1);
}

}  // namespace
}  // namespace tovanest
