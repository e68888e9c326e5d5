#pragma once

#include <functional>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
class Transform;
}  // namespace platform

namespace tovanest {

// The save-progress window: offers the social sign-in and pays 200 diamonds for the first
// successful one (never again after that). Its back key closes it from stage 4 on; before that
// it opens the level-start window instead.
class UILoginFacebook : public UIWindow {
public:
    static constexpr int kLoginReward = 200;
    // Opens the level-start window as a first try (no retry); tests may replace it.
    static void OpenLevelStart();
    static inline std::function<void()> PopStageInfo = &UILoginFacebook::OpenLevelStart;

    // The save-progress panel over the loading mask, scaling in from 0 over 0.3 s.
    void OpenSaveProgressPanel();
    // No loading mask; the panel scales out to 0 over 0.3 s.
    void CloseSaveProgressPanel();
    // The loading mask with the waiting text fading between opaque and 20 % every 2 s.
    void OpenWaitPanel();
    void CloseWaitPanel();
    void OnClickFBLogin() { SignIn(0, "FacebookLogin"); }
    void OnClickAppleLogin() { SignIn(1, "AppleLogin"); }

    // ---- parts of the template ----
    platform::Ref<platform::Button> login;
    platform::Ref<platform::Button> close;
    platform::Ref<platform::Button> under;
    platform::Ref<platform::Text> content;
    platform::Ref<platform::Transform> m_LoadingMask;
    platform::Ref<platform::Transform> m_saveProgressPanel;
    platform::Ref<platform::Button> m_ButtonClose;
    platform::Ref<platform::Button> m_ButtonFaceBook;
    platform::Ref<platform::Button> m_ButtonApple;
    platform::Ref<platform::Text> m_textWaiting;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;

private:
    void SignIn(int platform, std::string source);
    void ClosePop();
    void SetMask(bool shown);

    platform::Tween m_waitingFade;
    platform::Tween m_panelScale;
};

}  // namespace tovanest
