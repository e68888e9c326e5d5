/*
 * Times the loading window and decides when it may go. The builder calls set the minimum time and
 * the callbacks, ShowLoading starts the show, and OnPreShow stamps the time that EndShow measures
 * from. From then on OnUpdate polls: it carries out a hide that HideLoading had to put off, or
 * hides once the automatic condition holds. Bundle progress moves the stamp forward, which keeps
 * the window up while content is still arriving.
 */
#include "home/UILoading.h"

#include <algorithm>
#include <string>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/services/IBundleRequestState.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/LocalizationManager.h"
#include "ui/animation/PresetPlayer.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Format.h"
#include "platform/text/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tovanest {

namespace {

std::string Percent(float share) {
    return platform::format(platform::Culture::invariant(), "{0:F2}%", share * 100.0f);
}

// The slot is emptied before the call, so an action may store its successor in the same slot
// without losing it, and a nested call does not run it twice.
void RunOnce(std::function<void()>& action) {
    if (std::function<void()> run = std::exchange(action, nullptr)) run();
}

}  // namespace

float UILoading::Now() { return platform::Time::time(); }

UILoading& UILoading::SetDuration(float seconds) {
    m_duration = std::max(seconds, 1.0f);
    return *this;
}

UILoading& UILoading::OnShowOver(Action action) {
    // An action run here runs in the middle of the builder chain, before the links that follow it
    // have taken effect.
    if (EndShow()) {
        if (action) action();
        return *this;
    }
    m_onShowOver = std::move(action);
    return *this;
}

UILoading& UILoading::OnHideOver(Action action) {
    RunOnce(m_onHideOver);
    m_onHideOver = std::move(action);
    return *this;
}

UILoading& UILoading::AutoHideCondition(std::function<bool()> condition) {
    m_autoHideCondition = std::move(condition);
    return *this;
}

void UILoading::ShowLoading() {
    if (!Activite()) {
        Show(true);
        return;
    }
    m_needHide = false;
}

void UILoading::HideLoading() {
    if (EndShow()) {
        Hide(true);
        return;
    }
    m_needHide = true;
}

// The stamp is taken before the show animation, so the animation counts towards the minimum time,
// yet the result stays false until the state is Show. With a duration of 1 and a stamp of 10.0,
// 11.0 is still too early and 11.1 passes.
bool UILoading::EndShow() const {
    if (State != UIWindowManager::UIWindowState::Show) return false;
    return m_duration <= 0 || Now() - m_showTime > m_duration;
}

void UILoading::OnCreate() {
    m_tipsGroup.clear();
    for (int i = 1; i <= kTipCount; ++i) {
        platform::Transform* group = Find("Group" + std::to_string(i), transform.get());
        // A missing group still takes a place, so that index i keeps meaning "Group" i + 1.
        m_tipsGroup.emplace_back(group ? &group->gameObject() : nullptr);
    }
    m_loadingTip = GetChildComponent<platform::Text>("LoadingText");
    m_helpBtn = GetChildComponent<platform::Button>("HelpBtn");
    // The help button stays hidden; nothing binds it.
    if (m_helpBtn != nullptr) m_helpBtn->gameObject().setActive(false);
    m_random = platform::Random::range(0, kTipCount);
}

void UILoading::OnPreShow() {
    m_showTime = Now();
    // The increment below can leave 6 here: after index 5 has shown Group6, the next show wraps to
    // 0 and Group1.
    if (m_random >= kTipCount || m_random < 0) m_random = 0;
    for (int i = 0; i < static_cast<int>(m_tipsGroup.size()); ++i) {
        if (m_tipsGroup[i] != nullptr) m_tipsGroup[i]->setActive(i == m_random);
    }
    currentTipObj = m_random < static_cast<int>(m_tipsGroup.size()) ? m_tipsGroup[m_random].get() : nullptr;
    if (m_loadingTip != nullptr) m_loadingTip->setText(LocalizationManager::GetLocalizationStr("UILoading_Loading"));
    if (m_helpBtn != nullptr) m_helpBtn->gameObject().setActive(false);
    // A second show without a finished hide would otherwise overwrite the id and leave the earlier
    // subscription with no way to remove it.
    Unsubscribe();
    m_progressId = GameBundleManager::OnBundleProgressChange.Add(
        [this](IBundleRequestState& request, float total) { OnBundleProgress(request, total); });
    ++m_random;
    if (App::Skin() == AppSkin::Skin2()) {
        PresetPlayer::Play("UILoading_TipShow", currentTipObj.get());
        if (m_loadingTip != nullptr) PresetPlayer::Play("UILoading_TipShow", &m_loadingTip->gameObject());
    }
}

void UILoading::OnShowOver() { RunOnce(m_onShowOver); }

void UILoading::OnPreHide() {
    if (App::Skin() == AppSkin::Skin2()) {
        PresetPlayer::Play("UILoading_TipHide", currentTipObj.get());
        if (m_loadingTip != nullptr) PresetPlayer::Play("UILoading_TipHide", &m_loadingTip->gameObject());
    }
}

void UILoading::OnHideOver() {
    // The fields are reset before the hide action runs, so that the action can set up the next
    // loading without its settings being wiped. With the duration back at 0, a show without
    // SetDuration has no minimum time.
    m_showTime = 0;
    m_duration = 0;
    m_needHide = false;
    m_showProgress = false;
    Unsubscribe();
    RunOnce(m_onHideOver);
}

void UILoading::OnUpdate() {
    const bool remote = GameBundleManager::IsRemoteLoading();
    if (remote && !m_showProgress) {
        m_showProgress = true;
        // Blank until the next progress event writes the bundle's name and shares.
        if (m_loadingTip != nullptr) m_loadingTip->setText("");
    } else if (!remote && m_showProgress) {
        m_showProgress = false;
        if (m_loadingTip != nullptr) m_loadingTip->setText(LocalizationManager::GetLocalizationStr("UILoading_Loading"));
    }
    if (m_needHide && EndShow()) {
        m_needHide = false;
        Hide(true);
        return;
    }
    if (EndShow() && m_autoHideCondition && m_autoHideCondition()) {
        // Dropped once it has held, so that it does not also close a later show.
        m_autoHideCondition = nullptr;
        Hide(true);
    }
}

void UILoading::OnDestroy() { Unsubscribe(); }

void UILoading::OnBundleProgress(IBundleRequestState& request, float totalProgress) {
    const BundleRequestKind kind = request.GetState();
    if (kind == BundleRequestKind::Download || kind == BundleRequestKind::HotUpgrade) return;
    // The stamp moves even when no text is shown: with a minimum of 1 s, progress at 10.5 keeps
    // the window up until after 11.5.
    m_showTime = Now();
    if (!m_showProgress || m_loadingTip == nullptr) return;
    m_loadingTip->setText(LocalizationManager::GetLocalizationStr("UILoading_Loading") + "[" + request.GetBundleName() +
                          "-" + Percent(request.GetProgress()) + "] " + Percent(totalProgress));
}

void UILoading::Unsubscribe() {
    // Id 0 means not subscribed, which lets the show, the hide, OnDestroy and the destructor all
    // call this in any order.
    if (m_progressId == 0) return;
    GameBundleManager::OnBundleProgressChange.Remove(m_progressId);
    m_progressId = 0;
}

}  // namespace tovanest
