#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
}  // namespace platform

namespace tovanest {

// Opened over the build screen when the coins do not pay for the tapped piece: play a level to
// earn more, or close and go back to the build screen.
class UINotEnoughCoins : public UIWindow {
public:
    platform::Ref<platform::Button> btnPlay;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Button> underBtn;

protected:
    void OnCreate() override;
    void OnBackKey() override;
};

}  // namespace tovanest
