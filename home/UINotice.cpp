/*
 * Chooses between an upgrade notice and a message from a remote flag, shows it, and holds input
 * for a countdown. TryShow picks the notice and sets showUpgrade, which later tells OnMainBtnClick
 * whether to open the store link or the link in m_data. OnPreShow resets the countdown, OnShowOver
 * starts it, and OnUpdate runs it down and releases the input. The locked flag means that the
 * countdown is running.
 */
#include "home/UINotice.h"

#include <cmath>
#include <optional>
#include <string>

#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "platform/scene/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tovanest {
namespace {

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string NoticeKey(const std::string& id) { return "Notice_" + id; }

}  // namespace

void UINotice::OnCreate() {
    textTitle = GetChildComponent<platform::Text>("TextTitle");
    textTips = GetChildComponent<platform::Text>("TextTips");
    mianBtn = GetChildComponent<platform::Button>("ImageBG");
    textBtn = GetChildComponent<platform::Text>("Text");
    countDown = GetChildComponent<platform::Text>("CountDownText");
    countObj = Find("CountDown", transform.get());
    AddClickEvent(mianBtn.get(), [this] { OnMainBtnClick(); });
}

void UINotice::TryShow() {
    // Reset on each attempt, since an earlier upgrade notice would otherwise steer the button of a
    // later message to the store link.
    showUpgrade = false;
    const int newest = CloudFlag::Instance().GetIntFlag("NewestVersion", 0);
    // StartPerDayLogic comes last so that it is asked only when an upgrade is due. Its key carries
    // the version: build 120 with newest 125 uses "UpgradeNotice_125", and a later 126 has a key
    // of its own. If the test fails, the language notice still gets its turn.
    if (newest > 0 && App::BuildVersionNum() < newest && App::Instance &&
        App::Instance->StartPerDayLogic("UpgradeNotice_" + std::to_string(newest))) {
        showUpgrade = true;
        ShowNewVersionNotice();
        return;
    }

    const std::string flag = "CloudNotice_" + LocalizationManager::LanguageName(LocalizationManager::CurLanguage());
    std::optional<UINoticeData> record = UINoticeData::FromJson(CloudFlag::Instance().GetStringFlag(flag));
    if (!record) return;
    // The mark is written by ShowNotice for all its notices but matters only for those with
    // popOnce. It belongs to the id, so a changed text under the same id stays hidden on devices
    // that have seen it.
    if (record->popOnce && DB::GetInt(NoticeKey(record->id), 0) == 1) return;
    if (!record->IsAvailable()) return;
    m_data = std::move(*record);
    ShowNotice();
}

void UINotice::ShowNewVersionNotice() {
    // Drops an earlier message, so its link and closeApp do not linger behind the upgrade notice.
    m_data = UINoticeData{};
    if (platform::Text* title = textTitle.get()) title->setText(LocalizationManager::GetLocalizationStr("UINotice_Upgrade_Title"));
    if (platform::Text* tips = textTips.get()) tips->setText(LocalizationManager::GetLocalizationStr("UINotice_Upgrade_Content"));
    if (platform::Text* label = textBtn.get()) label->setText(LocalizationManager::GetLocalizationStr("UINotice_Upgrade_Button"));
    Show(true);
}

void UINotice::ShowNotice() {
    if (platform::Text* title = textTitle.get()) {
        title->setText(Blank(m_data.title) ? LocalizationManager::GetLocalizationStr("UINotice_Title") : m_data.title);
    }
    if (platform::Text* label = textBtn.get()) {
        label->setText(Blank(m_data.buttonContent) ? LocalizationManager::GetLocalizationStr("UI_TapToContinue")
                                                   : m_data.buttonContent);
    }
    if (platform::Text* tips = textTips.get()) tips->setText(m_data.content);
    // Written when the notice is put up, not when its button is pressed, so quitting during the
    // countdown still counts as seen.
    DB::SetInt(NoticeKey(m_data.id), 1);
    Show(true);
}

void UINotice::OnMainBtnClick() {
    if (showUpgrade) {
        const AppSkin* skin = App::Skin();
        if (skin && UINoticeData::IsOpenableUrl(skin->Url_RateUs)) {
            platform::AppServices::openURL(skin->Url_RateUs);
        } else {
            LogError("the edition has no store link to open");
        }
    } else {
        if (!m_data.url.empty()) {
            // The link comes from remote text, so it has to pass the scheme check before it
            // reaches the opener. A refused link is logged, and the button still goes on to
            // closeApp and Hide.
            if (UINoticeData::IsOpenableUrl(m_data.url)) {
                platform::AppServices::openURL(m_data.url);
            } else {
                LogError("notice " + m_data.id + ": refused to open the link \"" + m_data.url + "\"");
            }
        }
        if (m_data.closeApp) platform::AppServices::quit();
    }
    Hide(true);
}

void UINotice::OnPreShow() {
    LockEvent();
    // The countdown shows its full value during the opening, but OnUpdate leaves it alone until
    // OnShowOver sets this flag.
    locked = false;
    lockTime = 0.0f;
    if (platform::Transform* count = countObj.get()) count->gameObject().setActive(true);
    // No countdown value rounds to -1, so the next SetCountDown is sure to write its text, even
    // when the last show ended on the same number.
    m_shownCount = -1;
    SetCountDown(lockTimeConfig);
    if (platform::Text* label = textBtn.get()) label->setColor(platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

void UINotice::OnShowOver() {
    lockTime = lockTimeConfig;
    locked = true;
    LockEvent();
}

void UINotice::OnUpdate() {
    if (!locked) return;
    if (lockTime > 0.0f) {
        LockEvent();
        lockTime -= platform::Time::deltaTime();
        // Clamped because a long frame can take the time below zero: 0.1 s left minus a 1.3 s
        // frame would otherwise show -1.
        SetCountDown(lockTime > 0.0f ? lockTime : 0.0f);
        // The frame that reaches zero still returns here, so input is released on the update after
        // it.
        return;
    }
    UnLockEvent();
    if (platform::Text* label = textBtn.get()) label->setColor(platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (platform::Transform* count = countObj.get()) count->gameObject().setActive(false);
    locked = false;
}

void UINotice::OnBackKey() {
    if (locked) return;
    OnMainBtnClick();
}

void UINotice::SetCountDown(float seconds) {
    // Rounding up shows 3 for 2.98 and 1 for 0.02, so 0 appears only when the time has run out.
    const int whole = static_cast<int>(std::ceil(seconds));
    // Called on each update of the countdown, but the label changes only about once a second.
    if (whole == m_shownCount) return;
    m_shownCount = whole;
    if (platform::Text* label = countDown.get()) label->setText(std::to_string(whole));
}

}  // namespace tovanest
