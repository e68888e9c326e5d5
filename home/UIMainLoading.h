#pragma once

#include <functional>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

// The first loading screen, a singleton outside the window system. It stays up at least its
// duration (never less than 1 s) and until its end condition holds, then hides and runs its hide
// callback. Its scene object "UIMainLoading" under "UI" is shown and hidden when the scene has
// one. Not there yet: the screen's look (its progress bar and text, the fade); the progress text
// is only kept in ProgressText().
class UIMainLoading {
public:
    // Becomes the instance when none is set.
    UIMainLoading();
    ~UIMainLoading();
    UIMainLoading(const UIMainLoading&) = delete;
    UIMainLoading& operator=(const UIMainLoading&) = delete;

    static inline UIMainLoading* instance = nullptr;
    static constexpr float kMinDuration = 1.0f;

    // Finds the screen's object and shows it with an empty progress text.
    void Init();
    // The screen stays up at least max(seconds, 1) s from now.
    UIMainLoading& SetDuration(float seconds);
    // The screen hides only once `condition` holds (and not within 1 s from now when no
    // duration was set).
    UIMainLoading& SetCondition(std::function<bool()> condition);
    UIMainLoading& OnHide(std::function<void()> action);
    void ShowLoading();
    // Once the time is up and the condition holds, starts the hide routine.
    void OnUpdate();
    // "Downloading(" + progress × 100 with two decimals + "%)".
    void SetProcess(float progress);

    bool IsShowing() const { return m_showing; }
    bool IsHidden() const { return m_hidden; }
    const std::string& ProgressText() const { return m_progressText; }

private:
    platform::Routine Hide();
    static float Now();

    platform::Ref<platform::SceneObject> m_object;
    std::function<bool()> m_condition;
    std::function<void()> m_onHide;
    float m_endTime = 0;
    bool m_durationSet = false;
    bool m_showing = false;
    bool m_hiding = false;
    bool m_hidden = false;
    std::string m_progressText;
};

}  // namespace tovanest
