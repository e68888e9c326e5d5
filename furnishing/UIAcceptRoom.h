#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class SceneObject;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The new-room ceremony: the room in view is shown as a task card that the player opens and
// accepts with a stamp. The full ceremony comes on the home screen for a room not started yet and
// brings the home screen back as it closes; the build screen's task button shows the short task
// view on top of the build screen, stamped at once and closed by the player. Either way the
// window marks the room being built as shown ("HasPopedAcceptRoom" + its index). The back key
// does nothing: the ceremony is left only through its accept button.
//
// Every step waits on the completion of a preset or effect; a missing one is logged and its step
// completes at once, so the window never stays up for good.
class UIAcceptRoom : public UIWindow {
public:
    platform::Ref<platform::Button> btnAccept;
    platform::Ref<platform::Button> btnOpen;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::UiImage> roomImg;
    platform::Ref<platform::Transform> midTrans;
    platform::Ref<platform::SceneObject> stamp;
    platform::Ref<platform::SceneObject> openText;
    platform::Ref<platform::SceneObject> acceptText;
    platform::Ref<platform::SceneObject> circleMask;
    platform::Ref<platform::SceneObject> loopEffect;
    platform::Ref<platform::SceneObject> stampEffect;
    bool m_playAccept = false;

    // The full ceremony, as the current pop (it replaces the one up).
    static void PlayAccept();
    // The short task view, covering the current pop (the build screen), which comes back after it.
    static void ShowTaskView();

    void OnClickOpen();
    void OnClickAccept();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnHideOver() override;
    void OnBackKey() override {}

private:
    void MoveCircleToStamp();
    void StampTask();
};

}  // namespace tovanest
