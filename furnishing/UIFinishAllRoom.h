#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

namespace tovanest {

// Tells the player that every released room is finished. The first time it is ever shown
// ("ShownUIFinishAllRoom") it cannot be closed for 6 seconds and counts them down.
class UIFinishAllRoom : public UIWindow {
public:
    static constexpr const char* kShownKey = "ShownUIFinishAllRoom";

    UIFinishAllRoom() : duration(6.0f) {}

    platform::Ref<platform::Button> btnGo;
    platform::Ref<platform::SceneObject> gray;
    platform::Ref<platform::Text> countDown;
    bool canQuit = false;
    bool playCountDown = false;
    bool startCountDown = false;
    float startTime = 0.0f;
    float duration;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    int m_shownLeft = -1;  // the number "CountDown" shows
};

}  // namespace tovanest
