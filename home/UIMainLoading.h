#pragma once

#include <functional>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The first loading screen, a singleton outside the window system (it shows before the window
// manager exists), bound to the entry scene's object "UIMainLoading" under "UI". It is set up
// through a builder and ends once its end time has passed and its end condition holds:
//
//     screen.Init();
//     screen.SetDuration(0.5f).SetCondition(startStateLoaded).OnHide(showPlayButton).ShowLoading();
//
// The owner calls OnUpdate once per frame. When the end has come the hide routine clears the end
// time, waits a frame, runs the completion action, plays "MainLoadingHide" on "LoadingImg" and
// then ends the screen: isShow false, the home screen's input unlocked, the hide action run, the
// screen object deactivated. Each action runs at most once. Without a bound screen object the
// screen still keeps its state and its progress text.
class UIMainLoading {
public:
    using Action = std::function<void()>;

    // isShow starts true (the entry scene shows the screen); becomes the instance when none is set.
    UIMainLoading();
    ~UIMainLoading();
    UIMainLoading(const UIMainLoading&) = delete;
    UIMainLoading& operator=(const UIMainLoading&) = delete;

    static inline UIMainLoading* instance = nullptr;
    static constexpr float kMinDuration = 1.0f;

    // Binds the screen object and its parts, hides the bar, fills it, empties the text and
    // activates the screen object.
    void Init();
    // End time = now + max(seconds, 1).
    UIMainLoading& SetDuration(float seconds);
    // The end waits for `condition`; without an end time yet, the end time becomes now + 1 s.
    UIMainLoading& SetCondition(std::function<bool()> condition);
    // Run once after the hide animation.
    UIMainLoading& OnHide(Action action);
    // Run once when the screen counts as shown.
    UIMainLoading& OnStart(Action action);
    // Run once when the end has come, before the hide animation.
    UIMainLoading& OnComplete(Action action);
    // Shown already: the start action runs at once; otherwise "MainLoading_Show" plays on the
    // screen object and the screen counts as shown when it has finished.
    void ShowLoading();
    void Show() { ShowLoading(); }
    // Shows the bar with `progress` (0..1) filled and "Downloading(" + percent with two
    // decimals + "%)".
    void SetProcess(float progress);
    // The per-frame check: starts the hide routine once the end time has passed and the end
    // condition (if any) holds.
    void OnUpdate();
    // Plays "MainLoadingHide" on "LoadingImg" and ends the screen when it has finished.
    void Hide();
    // Clears the instance and destroys the screen object.
    void Destory();

    // On screen: shown, and set up by Init or ShowLoading (a screen nobody set up covers
    // nothing, so the home pop-ups do not wait for it).
    bool IsShowing() const { return isShow && m_setUp; }
    // Ended by its hide.
    bool IsHidden() const { return !isShow; }
    const std::string& ProgressText() const { return m_progressText; }

    // ---- fields ----
    platform::Ref<platform::Transform> transform;
    platform::Ref<platform::SceneObject> m_loadingBg;
    platform::Ref<platform::UiImage> m_progressBg;
    platform::Ref<platform::UiImage> m_progress;
    platform::Ref<platform::Text> m_textProgress;
    platform::Ref<platform::SceneObject> m_logo;
    bool isShow = true;
    float m_endTime = 0;
    std::function<bool()> m_endCondition;
    Action m_onStart;
    Action m_onComplete1;
    Action m_onHideOver;

private:
    platform::Routine HideRoutine();
    void End();
    static float Now();
    static void RunOnce(Action& action);

    std::string m_progressText;
    bool m_setUp = false;
};

}  // namespace tovanest
