#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tovanest {

// The window shown once, through the home pop-up queue, when the player has finished every stage
// the content offers: it tells when new stages arrive. It marks itself shown
// ("PopedUIFinishAllStage") as soon as it starts to show.
class UIFinishAllStage : public UIWindow {
public:
    // The date of the next content release, as "MMM dd". Once the release schedule has run out:
    // the first Friday after now (a Friday counts a week ahead) plus a week.
    static std::string GetUpdateTime();

    platform::Ref<platform::Button> m_btnClose;
    platform::Ref<platform::Button> m_btnGo;
    platform::Ref<platform::Text> m_tip;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    // Closes the current pop.
    void OnBackKey() override;
};

}  // namespace tovanest
