#pragma once

#include <functional>

#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
class Transform;
}  // namespace platform

namespace tovanest {

// The start screen's window: the play (or guest) button and the social sign-in. The play button
// shows once the first loading screen has hidden (ShowPlayBtn); playing, or a successful sign-in,
// enters the home screen at the room the player last viewed. A failed sign-in ends the waiting
// display and shows the window box; the player can try again.
class UILogin : public UIWindow {
public:
    // The change to the home screen at the room the player last viewed (room index -1).
    static std::function<void()> EnterHome;
    // Shows the notices due when the login window shows: the notice window's TryShow.
    static std::function<void()> TryShowNotices;

    // Shows the play button: "UI_Btn_Play" in the Google button's place for a signed-in player,
    // "UI_Btn_Play" alone on the first launch after installation, else "UI_Btn_Guest" with the
    // Google button coming in 0.2 s later.
    void ShowPlayBtn();
    int ShowPlayBtnCount = 0;  // how many times the play button was shown
    bool PlayBtnShown() const { return ShowPlayBtnCount > 0; }
    // The play button has come in whole: its show animation has played.
    bool PlayBtnSettled() const { return m_playBtnSettled; }
    // What the play button does when pressed.
    void OnClickPlay() { OnPlay(); }
    // The loading mask with the waiting text fading between opaque and 20 % every 2 s.
    void ShowLoading();
    void HideLoading();
    void OnClickGoogleLogin() { SignIn(kGoogle); }
    void OnClickAppleLogin() { SignIn(kApple); }
    void OnClickFBLogin() { SignIn(kFacebook); }
    // The loading mask without the waiting text / no loading mask.
    void OpenSaveProgressPanel();
    void CloseSaveProgressPanel();

    // The "login failed" message box of the current screen (else of the window manager).
    static void ShowLoginFailBox();

    static constexpr int kFacebook = 0;
    static constexpr int kApple = 1;
    static constexpr int kGoogle = 2;

    // ---- parts of the template ----
    platform::Ref<platform::Button> m_loginBtn;
    platform::Ref<platform::Transform> m_loadingMask;
    platform::Ref<platform::Text> guestText;
    platform::Ref<platform::Text> m_TextWaiting;
    platform::Ref<platform::Button> m_buttonGoogle;
    platform::Ref<platform::Button> m_buttonApple;

protected:
    void OnCreate() override;
    void OnPreShow() override;

private:
    void OnPlay();
    void SignIn(int platform);
    void SetMask(bool shown);

    platform::Tween m_waitingFade;
    bool m_playBtnSettled = false;
};

}  // namespace tovanest
