/*
 * Runs the start screen from the first notice to the change to the home screen. OnCreate binds the
 * buttons but keeps them hidden until ShowPlayBtn picks the label and layout that suit the player.
 * From there OnPlay enters home directly, while SignIn puts up the waiting mask, hands two
 * callbacks to the social login manager and enters home only on success. The mask is shared by the
 * waiting display and the save-progress panel, and hiding it also ends the text's fade.
 */
#include "home/UILogin.h"

#include <exception>
#include <memory>
#include <string>

#include "cloud/SocialLoginManager.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "home/MapState.h"
#include "ui/animation/PresetPlayer.h"
#include "home/UINotice.h"
#include "platform/scene/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UILogin";

// Accepts a null button, so a template without one of the buttons needs no test at the call.
void SetShown(platform::Button* button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

void SetInteractable(platform::Button* button, bool on) {
    if (button) button->setInteractable(on);
}

}  // namespace

// Held in a replaceable function object, which is why the callers test it for being empty before
// the call.
std::function<void()> UILogin::EnterHome = [] {
    if (App::Instance) App::Instance->ChangeState(std::make_unique<MapState>(-1));
};

std::function<void()> UILogin::TryShowNotices = [] {
    if (UIWindowManager::Instance == nullptr) return;
    try {
        if (UINotice* notice = UIWindowManager::Instance->Get<UINotice>()) notice->TryShow();
    } catch (const std::exception& error) {
        // A notice template that does not build is logged; the login window still shows.
        GameDebug::LogError(kTag, std::string("the notice window: ") + error.what());
    }
};

void UILogin::OnCreate() {
    m_loginBtn = GetChildComponent<platform::Button>("BtnLogin");
    platform::Transform* mask = Find("LoadingMask", transform.get());
    m_loadingMask = mask;
    guestText = GetChildComponent<platform::Text>("LoginText");
    m_TextWaiting = GetChildComponent<platform::Text>("TextWaiting");
    m_buttonGoogle = GetChildComponent<platform::Button>("BtnGoogle");
    m_buttonApple = GetChildComponent<platform::Button>("BtnApple");

    SetInteractable(m_loginBtn.get(), true);
    AddClickEvent(m_loginBtn.get(), [this] { OnPlay(); }, true);
    SetShown(m_loginBtn.get(), false);
    SetMask(false);
    AddClickEvent(m_buttonGoogle.get(), [this] { OnClickGoogleLogin(); }, true);
    SetShown(m_buttonGoogle.get(), false);
    AddClickEvent(m_buttonApple.get(), [this] { OnClickAppleLogin(); }, true);
    SetShown(m_buttonApple.get(), false);  // nothing shows it afterwards
}

void UILogin::OnPreShow() {
    if (TryShowNotices) TryShowNotices();
}

// The player's case is tested in order: a signed-in player comes first, even on the launch after
// installation, and the guest label is left for those who match neither test.
void UILogin::ShowPlayBtn() {
    ++ShowPlayBtnCount;
    const std::string play = LocalizationManager::GetLocalizationStr("UI_Btn_Play");
    if (SocialLoginManager::Instance && SocialLoginManager::Instance->HasLogined()) {
        if (guestText != nullptr) guestText->setText(play);
        if (m_loginBtn != nullptr && m_buttonGoogle != nullptr) {
            // The Google button is not brought in for this case, so its place is free for the play
            // button.
            m_loginBtn->transform().setLocalPosition(m_buttonGoogle->transform().localPosition());
        }
    } else if (App::installState == App::InstallState::Install) {
        if (guestText != nullptr) guestText->setText(play);
        SetShown(m_buttonGoogle.get(), false);
    } else {
        if (guestText != nullptr) guestText->setText(LocalizationManager::GetLocalizationStr("UI_Btn_Guest"));
        if (m_buttonGoogle != nullptr) PresetPlayer::Play("ShowLoginPlayBtn", &m_buttonGoogle->gameObject(), {}, 0.2f);
    }
    SetShown(m_loginBtn.get(), true);
    // Set before the animation starts, so that its end callback has the last word. Without a
    // button there is no animation to wait for, and the flag is true at once.
    m_playBtnSettled = m_loginBtn == nullptr;
    if (m_loginBtn != nullptr) {
        PresetPlayer::Play("ShowLoginPlayBtn", &m_loginBtn->gameObject(), [this, button = m_loginBtn] {
            // The button goes with the window: while it stands, so does the window.
            if (button.get() != nullptr) m_playBtnSettled = true;
        });
    }
}

void UILogin::OnPlay() {
    if (EnterHome) EnterHome();
    // Disabled after the press so that a second press does not start another change of state.
    SetInteractable(m_loginBtn.get(), false);
}

void UILogin::SetMask(bool shown) {
    if (m_loadingMask != nullptr) m_loadingMask->gameObject().setActive(shown);
    // The fade loops without end, so it has to be killed here or it would go on running behind a
    // hidden mask.
    if (!shown && m_waitingFade.isActive()) m_waitingFade.kill();
}

void UILogin::ShowLoading() {
    SetMask(true);
    if (m_TextWaiting == nullptr) return;
    m_TextWaiting->gameObject().setActive(true);
    // An earlier fade may have been stopped partway, so the text is put back to opaque to give the
    // new one its full range.
    m_TextWaiting->setColor(platform::Color(1, 1, 1, 1));
    if (m_waitingFade.isActive()) m_waitingFade.kill();
    // One leg takes 2 s from opaque to 20 % and the yoyo takes another 2 s back, so a full cycle
    // lasts 4 s.
    m_waitingFade = platform::Tweens::color(*m_TextWaiting, platform::Color(1, 1, 1, 0.2f), 2.0f)
                        .setLoops(-1, platform::LoopType::Yoyo);
}

void UILogin::HideLoading() { SetMask(false); }

void UILogin::OpenSaveProgressPanel() {
    SetMask(true);
    if (m_TextWaiting != nullptr) m_TextWaiting->gameObject().setActive(false);
}

void UILogin::CloseSaveProgressPanel() { SetMask(false); }

void UILogin::ShowLoginFailBox() {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    // The current state's own UI comes first; the window manager is asked only when there is no
    // state, and without either no box is shown.
    UIMessageBox* box = state ? state->UI.Get<UIMessageBox>()
                              : (UIWindowManager::Instance ? UIWindowManager::Instance->Get<UIMessageBox>() : nullptr);
    if (!box) return;
    box->SetTitle(LocalizationManager::GetLocalizationStr("UIMessageBox_LoginFail"))
        .SetTips(LocalizationManager::GetLocalizationStr("UIMessageBox_LoginFailTip"))
        .SetCenterButton(nullptr)
        .ShowMessage();
}

// Takes one of the platform constants. The waiting mask goes up before the request, and both
// outcomes take it down again.
void UILogin::SignIn(int platform) {
    ShowLoading();
    // Facebook has no button in this window, so for it the reference stays null and
    // SetInteractable skips it.
    platform::Button* used = platform == kGoogle ? m_buttonGoogle.get() : platform == kApple ? m_buttonApple.get() : nullptr;
    platform::Ref<platform::Button> usedRef(used);
    // The outcome may come after the start screen has gone.
    std::weak_ptr<UIWindow> self = weak_from_this();
    // The weak pointer does not keep the window alive. It must be tested before anything is
    // reached through this, because the outcome of a closed window is simply dropped.
    auto success = [this, self, usedRef] {
        if (self.expired()) return;
        GameDebug::Log(kTag, "LoginSuccess");
        if (EnterHome) EnterHome();
        SetInteractable(m_loginBtn.get(), false);
        SetInteractable(usedRef.get(), false);
        HideLoading();
    };
    auto failure = [this, self] {
        if (self.expired()) return;
        GameDebug::Log(kTag, "LoginFail");
        HideLoading();
        ShowLoginFailBox();
    };
    if (!SocialLoginManager::Instance) {
        GameDebug::LogError(kTag, "no social login manager");
        // The failure path is run by hand because no callback will come; otherwise the waiting
        // mask would stay up.
        failure();
        return;
    }
    SocialLoginManager::Instance->Login(success, failure, platform);
}

}  // namespace tovanest
