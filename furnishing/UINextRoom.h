#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class UiImage;
}  // namespace platform

namespace tovanest {

// Offered by the home screen's build button once the room being built is finished and a next
// room can open: its button opens the next room and moves the home screen there.
class UINextRoom : public UIWindow {
public:
    platform::Ref<platform::Button> buttonClose;
    platform::Ref<platform::Button> btnNext;
    platform::Ref<platform::UiImage> roomImg;

    // The room index whose preview the window shows: the next room, or the room being built when
    // it is the last released one.
    static int PreviewRoomIndex();
    // Opens the next room (refused with a tip while its bundles download), closes the window and
    // moves the home screen to the new room unless it shows it already.
    void UnlockNewRoom();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;
};

}  // namespace tovanest
