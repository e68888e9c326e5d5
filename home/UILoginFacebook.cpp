/*
 * Offers the social sign-in in a pop-up and pays a coin reward for the first one that succeeds.
 * The login button opens the save-progress panel, whose platform buttons lead to SignIn. That
 * swaps the panel for the waiting text, and the outcome then closes the pop, shows the reward or
 * shows the login-failed box. Both displays lie under one loading mask, so SetMask is the common
 * way out of either. Where the back key leads depends on how far the player has come.
 */
#include "home/UILoginFacebook.h"

#include <memory>
#include <utility>

#include "cloud/CloudLoginManager.h"
#include "cloud/SocialLoginManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "home/UILogin.h"
#include "framework/app/State.h"
#include "platform/scene/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/UIStage.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UILoginFacebook";
constexpr float kPanelTime = 0.3f;

tovanest::State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }

}  // namespace

void UILoginFacebook::OnCreate() {
    login = GetChildComponent<platform::Button>("ButtonLogin");
    close = GetChildComponent<platform::Button>("ButtonClose");
    under = GetChildComponent<platform::Button>("ImageMask");
    content = GetChildComponent<platform::Text>("TextContent");
    m_LoadingMask = Find("LoadingMask", transform.get());
    m_saveProgressPanel = Find("SaveProgressPanel", transform.get());
    m_ButtonClose = GetChildComponent<platform::Button>("LoadingButtonClose");
    m_ButtonFaceBook = GetChildComponent<platform::Button>("ButtonFacebook");
    m_ButtonApple = GetChildComponent<platform::Button>("ButtonApple");
    m_textWaiting = GetChildComponent<platform::Text>("TextWaiting");

    AddClickEvent(login.get(), [this] { OpenSaveProgressPanel(); }, true);
    AddClickEvent(close.get(), [this] { OnBackKey(); }, true);
    AddClickEvent(under.get(), [this] { OnBackKey(); }, true);
    AddClickEvent(m_ButtonClose.get(), [this] { CloseSaveProgressPanel(); }, true);
    AddClickEvent(m_ButtonFaceBook.get(), [this] { OnClickFBLogin(); }, true);
    AddClickEvent(m_ButtonApple.get(), [this] { OnClickAppleLogin(); }, true);
    SetMask(false);
}

void UILoginFacebook::OnPreShow() {
    if (content == nullptr) return;
    // The flag is read at each show, so the text follows its value at that moment.
    content->setText(LocalizationManager::GetLocalizationStr(CloudLoginManager::HighProbableLoseAccount
                                                                  ? "UILoginFacebook_content2"
                                                                  : "UILoginFacebook_content1"));
}

void UILoginFacebook::OpenLevelStart() { UIStage::PopStageInfo(false); }

void UILoginFacebook::OnBackKey() {
    // A player whose available stage is 4 or more just closes the pop; at 3 or below the stage
    // information is called for instead, if an action is set for it.
    if (LocalUser::Current().AvailabeStage > 3) {
        ClosePop();
        return;
    }
    if (PopStageInfo) PopStageInfo();
}

void UILoginFacebook::ClosePop() {
    // The pop is closed through the current state's UI, and through the window manager only when
    // there is no state.
    if (tovanest::State* state = CurrentState()) {
        state->UI.ClosePop();
    } else if (UIWindowManager::Instance) {
        UIWindowManager::Instance->ClosePop();
    }
}

void UILoginFacebook::SetMask(bool shown) {
    if (m_LoadingMask != nullptr) m_LoadingMask->gameObject().setActive(shown);
    // Killing the fade belongs to hiding the mask, since its endless loop would not stop by
    // itself.
    if (!shown && m_waitingFade.isActive()) m_waitingFade.kill();
}

void UILoginFacebook::OpenSaveProgressPanel() {
    SetMask(true);
    if (m_textWaiting != nullptr) m_textWaiting->gameObject().setActive(false);
    if (m_saveProgressPanel == nullptr) return;
    // OpenWaitPanel switches this object off, so it has to be switched on again for a retry after
    // a failed sign-in.
    m_saveProgressPanel->gameObject().setActive(true);
    // A close may still be shrinking the panel; two tweens on the same scale would work against
    // each other.
    if (m_panelScale.isActive()) m_panelScale.kill();
    // Starting from zero gives the whole 0.3 s growth wherever an interrupted animation had left
    // the scale.
    m_saveProgressPanel->setLocalScale(platform::Vector3(0, 0, 0));
    m_panelScale = platform::Tweens::scale(*m_saveProgressPanel, platform::Vector3(1, 1, 1), kPanelTime)
                       .setEase(platform::Ease::Flash);
}

void UILoginFacebook::CloseSaveProgressPanel() {
    SetMask(false);
    if (m_saveProgressPanel == nullptr) return;
    if (m_panelScale.isActive()) m_panelScale.kill();
    // The mask has gone at once, while the panel shrinks from full size. It ends at scale zero but
    // stays active.
    m_saveProgressPanel->setLocalScale(platform::Vector3(1, 1, 1));
    m_panelScale = platform::Tweens::scale(*m_saveProgressPanel, platform::Vector3(0, 0, 0), kPanelTime)
                       .setEase(platform::Ease::Flash);
}

// Replaces the save-progress panel with the waiting text under the same mask. The panel is
// switched off without its closing animation.
void UILoginFacebook::OpenWaitPanel() {
    SetMask(true);
    if (m_saveProgressPanel != nullptr) m_saveProgressPanel->gameObject().setActive(false);
    if (m_textWaiting == nullptr) return;
    m_textWaiting->gameObject().setActive(true);
    // Back to opaque first, because the previous fade may have been cut off at any point between
    // opaque and 20 %.
    m_textWaiting->setColor(platform::Color(1, 1, 1, 1));
    if (m_waitingFade.isActive()) m_waitingFade.kill();
    m_waitingFade = platform::Tweens::color(*m_textWaiting, platform::Color(1, 1, 1, 0.2f), 2.0f)
                        .setLoops(-1, platform::LoopType::Yoyo);
}

void UILoginFacebook::CloseWaitPanel() { SetMask(false); }

// The source is copied into the success callback, as the reward may be granted long after this
// call has returned.
void UILoginFacebook::SignIn(int platform, std::string source) {
    OpenWaitPanel();
    std::weak_ptr<UIWindow> self = weak_from_this();
    auto success = [this, self, source] {
        // Tested before the members are touched: if the window has gone by the time the sign-in
        // succeeds, the callback stops here and neither the flag nor the reward is handled.
        if (self.expired()) return;
        SetMask(false);
        LocalUser& user = LocalUser::Current();
        // The reward is paid once: any value other than 0 means it was already granted, and the
        // sign-in then only closes the pop.
        if (user.GotLoginCoin != 0) {
            ClosePop();
            return;
        }
        // The flag is set in memory and in DB before the reward is appended, so a further success
        // finds it taken even if the reward window is still open.
        user.GotLoginCoin = 1;
        DB::SetInt("GotLoginCoin", 1);
        if (GameRewardManager::Instance) {
            GameRewardManager::Instance->AppendMoney(kLoginReward, source).Show(UIWindowManager::WindowMode::Pop);
        } else {
            GameDebug::LogError(kTag, "no reward manager for the sign-in reward");
        }
    };
    auto failure = [this, self] {
        if (self.expired()) return;
        GameDebug::Log(kTag, "LoginFail");
        SetMask(false);
        UILogin::ShowLoginFailBox();
    };
    if (!SocialLoginManager::Instance) {
        GameDebug::LogError(kTag, "no social login manager");
        // No callback can arrive without a manager, so the failure path is called directly to lift
        // the waiting mask and show the box.
        failure();
        return;
    }
    SocialLoginManager::Instance->Login(success, failure, platform);
}

}  // namespace tovanest
