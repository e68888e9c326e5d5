#pragma once

#include <array>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform

namespace tovanest {

// The level treasure's window: a bar of the steps reached and the three step icons; "GetBtn"
// claims every step reached and not yet claimed, and the reveal takes the window's place. No flow
// of the game opens it; the developer panel does.
class UILevelTreasure : public UIWindow {
public:
    // The bar's width for 0 to 3 steps reached.
    static constexpr std::array<float, 4> progressHolder = {0.0f, 238.0f, 480.0f, 754.0f};

    platform::Ref<platform::Button> getBtn;
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::Button> underBtn;
    std::array<platform::Ref<platform::Button>, 3> blockBtns;
    platform::Ref<platform::Transform> progress;

    // The bar's width follows the steps reached.
    void RefreshProgressWidth();
    void OnClickGet();

protected:
    void OnCreate() override;
    void OnPreShow() override { RefreshProgressWidth(); }
    void OnBackKey() override { Close(); }

private:
    static void Close();
};

}  // namespace tovanest
