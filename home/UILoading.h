#pragma once

#include <functional>
#include <vector>

#include "content/BundleEvent.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

namespace tovanest {

class IBundleRequestState;

// The loading window that covers a change of screen (no dimming mask behind it). It shows one of
// six tips ("Group1" to "Group6"), walking through them in order from a random start with each
// show, stays up at least its minimum time (never less than 1 s once set), shows which bundle is
// loading while content comes over the network, and hides once the minimum time is over and its
// automatic-hide condition holds. The screen states set it up through the builder:
//
//     loading->SetDuration(1).OnShowOver(startLoading).AutoHideCondition(loaded).ShowLoading();
//
// and count their loading finished only once EndShow() holds. A plain bundle load's progress
// restarts the minimum time; pre-downloads and background upgrades do not.
class UILoading : public UIWindow {
public:
    using Action = std::function<void()>;
    static constexpr int kTipCount = 6;

    ~UILoading() override { Unsubscribe(); }

    // Minimum time = max(seconds, 1).
    UILoading& SetDuration(float seconds);
    // At once when EndShow() holds already; otherwise once, at the end of the show.
    UILoading& OnShowOver(Action action);
    // A hide action still waiting runs now; `action` runs once at the end of the hide.
    UILoading& OnHideOver(Action action);
    UILoading& AutoHideCondition(std::function<bool()> condition);

    // Not active: shows with animation. Active: a waiting hide is cancelled.
    void ShowLoading();
    // Hides with animation once EndShow() holds (at once when it does already).
    void HideLoading();
    // Fully shown, and no minimum time or more than it since the show (or the latest progress).
    bool EndShow() const;

    bool ShowMask() override { return false; }

    // ---- fields ----
    std::vector<platform::Ref<platform::SceneObject>> m_tipsGroup;
    platform::Ref<platform::Text> m_loadingTip;
    platform::Ref<platform::Button> m_helpBtn;
    Action m_onShowOver;
    Action m_onHideOver;
    std::function<bool()> m_autoHideCondition;
    bool m_needHide = false;
    bool m_showProgress = false;
    float m_showTime = 0;
    float m_duration = 0;
    int m_random = 0;  // the tip group of the next show
    platform::Ref<platform::SceneObject> currentTipObj;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnHideOver() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnBundleProgress(IBundleRequestState& request, float totalProgress);
    void Unsubscribe();
    static float Now();

    BundleEvent<IBundleRequestState&, float>::Id m_progressId = 0;
};

}  // namespace tovanest
