#include "home/UILoading.h"

#include <algorithm>
#include <utility>

#include "platform/time/Time.h"

namespace tovanest {

namespace {
float Clock() { return platform::Time::time(); }
// Takes the action out before running it: it may set the next one.
void RunOnce(std::function<void()>& action) {
    if (!action) return;
    std::function<void()> run = std::move(action);
    action = nullptr;
    run();
}
}  // namespace

UILoading& UILoading::SetDuration(float seconds) {
    m_duration = std::max(seconds, 1.0f);
    return *this;
}

UILoading& UILoading::OnShowOver(std::function<void()> action) {
    if (EndShow()) {
        if (action) action();
        return *this;
    }
    m_onShowOver = std::move(action);
    return *this;
}

UILoading& UILoading::OnHideOver(std::function<void()> action) {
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
    } else {
        m_needHide = false;
    }
}

void UILoading::HideLoading() {
    if (EndShow()) {
        Hide(true);
    } else {
        m_needHide = true;
    }
}

bool UILoading::EndShow() {
    if (State != UIWindowManager::UIWindowState::Show) return false;
    return m_duration <= 0 || Clock() - m_showTime > m_duration;
}

void UILoading::OnPreShow() { m_showTime = Clock(); }

void UILoading::OnShowOver() { RunOnce(m_onShowOver); }

void UILoading::OnHideOver() {
    m_showTime = 0;
    m_duration = 0;
    m_needHide = false;
    RunOnce(m_onHideOver);
}

void UILoading::OnUpdate() {
    if (m_needHide && EndShow()) {
        m_needHide = false;
        Hide(true);
        return;
    }
    if (EndShow() && m_autoHideCondition && m_autoHideCondition()) {
        m_autoHideCondition = nullptr;
        Hide(true);
    }
}

}  // namespace tovanest
