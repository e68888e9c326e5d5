#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
class UiImage;
}  // namespace platform

namespace tovanest {

// A guide that asks the player to allow advertising tracking: a picture and a text that fit the
// operating system's version (an Android device always gets the older system's). A tap anywhere
// on its mask hides it.
class UIOpenIDFA : public UIWindow {
public:
    // Below this system version the older guide shows.
    static constexpr int kNewGuideVersion = 14;

    void ShowTips() { Show(true); }
    void HideTips() { Hide(true); }

    platform::Ref<platform::Button> buttonClose;  // on "ImageMask", the full-window mask
    platform::Ref<platform::UiImage> imageIcon;
    platform::Ref<platform::Text> textTips;

protected:
    void OnCreate() override;
    void OnPreShow() override;
};

}  // namespace tovanest
