#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "play/QuitUITool.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class RichLabel;
class UiImage;
}  // namespace platform

namespace tovanest {

// Asks the player to confirm giving up the running level. It first warns that a life is lost,
// then, one notice per press of "ButtonSure", about each live-event progress the loss would cost
// (QuitUITool decides the next); the press after the last notice gives the level up (fail
// reason QuitBySelf). "ButtonClose", "UnderBtn" and the back key close it and play goes on. While
// it is open the level flow holds back (GameLogic::HasPopUI).
class UIGiveUp : public UIWindow {
public:
    platform::Ref<platform::Button> buttonSure, buttonClose, underBtn;
    platform::Ref<platform::RichLabel> title, tip, battlePassTip, collectElementAndSettingSailTip;
    platform::Ref<platform::UiImage> headImg, heartImg, collectElementAndSettingSailBoardImg, battlePassBoardImg, bg, btnImg;
    platform::Ref<platform::Transform> heartBoard, collectElementAndSettingSailBoard, battlePassBoard;
    QuitUITool QuitTool;
    bool gameBackkeyPop = false;

    // Fills the middle panel: the life notice when showHeart, else the next event notice; true
    // when a panel shows.
    bool RefreshMidBoard(bool showHeart);

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnHideOver() override;
    void OnBackKey() override;

private:
    void OnClickSure();
    void RefreshLook();
    void ShowSailIcon(bool show);
    void ShowElement(bool show);
};

}  // namespace tovanest
