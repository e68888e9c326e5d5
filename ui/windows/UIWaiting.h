#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tovanest {

// The blocking waiting overlay (a purchase, a subscription check). Its close button appears only
// after the waiting time given to ShowWaiting has passed in frame time; 0 never shows it.
class UIWaiting : public UIWindow {
public:
    void ShowWaiting(float waitingTime = 0.0f, const std::string& content = "Loading");
    void HideWaiting() { Hide(true); }

    platform::Ref<platform::Text> m_textTips;
    platform::Ref<platform::Button> m_buttonClose;
    float m_waitingTime = 0.0f;  // seconds until the close button shows; 0: never
    float m_currentTime = 0.0f;  // seconds waited

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace tovanest
