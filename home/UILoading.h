#pragma once

#include <functional>

#include "ui/UIWindowManager.h"

namespace tovanest {

// The loading window that covers a change of screen. It stays up for a minimum time (at least
// 1 s), runs its show action once its show is over and its hide action once its hide is over, and
// hides by itself once the minimum time is over and its condition holds. The states count their
// loading as finished only once EndShow holds.
// Not there yet: the window's content (the tips, the bundle progress text, the help button); its
// template is an empty full-screen panel on the pop-up layer.
class UILoading : public UIWindow {
public:
    UILoading& SetDuration(float seconds);
    UILoading& OnShowOver(std::function<void()> action);
    UILoading& OnHideOver(std::function<void()> action);
    UILoading& AutoHideCondition(std::function<bool()> condition);

    void ShowLoading();
    void HideLoading();
    // Fully shown, and the minimum time since the show has passed.
    bool EndShow();

    bool ShowMask() override { return false; }

protected:
    void OnPreShow() override;
    void OnShowOver() override;
    void OnHideOver() override;
    void OnUpdate() override;

private:
    std::function<void()> m_onShowOver;
    std::function<void()> m_onHideOver;
    std::function<bool()> m_autoHideCondition;
    bool m_needHide = false;
    float m_showTime = 0;
    float m_duration = 0;
};

}  // namespace tovanest
