#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Tween.h"
#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/windows/UIWindowManager.h"

namespace platform {
class Button;
class Camera;
class Canvas;
class Collider;
class RichLabel;
class SceneObject;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

class FtuePressReceiver;

// The overlay window that presents a tutorial of the tutorial engine (its adapter). For each step
// it dims the screen (an area frame, the full screen, the board's frame or the room's mask, or an
// invisible full block), shows the text dialog at its designed place, shows or types the step's
// text pages, then lifts the step's targets above the mask (UI objects, board cells or a room
// layer), points at them, marks them as tap targets and waits for the step's action; then it goes
// on to the next step or ends the tutorial.
//
// Phases of one step: ShowFtue -> ShowDialog (dialog preset) -> ShowText (the pages) ->
// WaitingAction (targets highlighted; the engine waits) -> on the action the engine pauses and the
// step hides (HideDialog) -> the next step, or the end after the last. While the dialog and its
// text are up the home screen and every other window are locked; from WaitingAction on they are
// not, but for a step on the board, whose frame lets the touches through to the board. In the
// text phase a tap anywhere (the full-screen "TapNext") finishes a page being typed,
// shows the next page, or, after the last page of a hideDialog step, takes the dialog away and
// highlights the targets; a step that waits for a tap anywhere (ClickAny) without a target takes
// it there too. The skip button ends the tutorial without saving, once per showing,
// and only while the engine waits for an action.
//
// The masks and dialog play the presets "ShowFTUE", "HideFTUE", "Dialog_MaskShow" and
// "Dialog_MaskHide"; a mask is shown as its show preset starts. Every callback of a step is
// dropped once the step has been shown again or hidden.
class UIFtue : public UIWindow, public FtueManager::IFtueAdapter {
public:
    enum class FtueUIFlow { None = 0, ShowFtue = 1, ShowDialog = 2, ShowText = 3, WaitingAction = 4, HideDialog = 5 };

    // Taps on a target closer than this to the last accepted one are ignored (but in drag steps).
    static constexpr float kTapInterval = 0.3f;

    // This window as the engine's adapter (held weakly by the engine).
    std::weak_ptr<FtueManager::IFtueAdapter> Adapter();

    // ---- the adapter ----
    void SetData(const FtueData::FTUE& record) override;
    void Start() override;
    void End() override;
    void OnEventTrigger(const std::vector<platform::SceneObject*>& objects) override;
    bool IsFtueObj(const std::vector<platform::SceneObject*>& objects) override;
    void ContinuePauseFtue() override;
    platform::Camera* GetCamera() override { return m_pointCamera.get(); }
    bool IsAction(ContinueType action) override;

    bool ShowMask() override { return false; }

    // The first camera of the engine's list under which the world point lies on the screen
    // (edges included), else the first camera; none without a camera.
    static platform::Camera* GetWorkingCamera(platform::Vector3 position);

    // ---- what the window is doing ----
    FtueUIFlow Flow() const { return m_uiflow; }
    int CurrentIndex() const { return m_currentIndex; }
    int DialogIndex() const { return m_dialogIndex; }
    bool IsDialogShow() const { return m_isDialogShow; }
    const std::vector<platform::Ref<platform::SceneObject>>& ClickObjs() const { return m_clickObjs; }
    const std::vector<platform::Ref<platform::SceneObject>>& LightObjs() const { return m_lightObjs; }
    // The "Skip" button of a running tutorial, or none.
    platform::Button* SkipButton() const { return buttonSkip.get(); }

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;

private:
    using Item = FtueData::FTUE::Item;
    using LightObj = FtueData::FTUE::Action::LightObj;
    // A board cell by column and row.
    struct Cell {
        int x = 0;
        int y = 0;
    };

    const Item* CurrentStep() const;
    const LightObj* Target(int index) const;
    // A callback that runs only while this window lives and the step has not moved on since.
    std::function<void()> Guard(std::function<void()> action);

    void ShowFtue();
    // Finds the board's mask ("Mask" under the board root) and its canvas while they are missing.
    void BindBoardMask();
    void PlaceMasks(const Item& step);
    // The area mask's frame lets the touches through to the board (a step on the board) or not.
    void PassTouchesToTheBoard(bool pass);
    void SizeArea(platform::Vector2 area);
    void SizeBoard();
    void PlaceDialog(const Item& step);
    void ShowDialog();
    void ShowFtueText();
    void EndPage();
    void OnPageTap();
    void HideDialogThenHighlight();
    void ShowHighLigtAndFinger();
    void LiftTargets(const Item& step);
    void PlaceFinger(const Item& step);
    // The object a pointer target stands for, or none.
    platform::SceneObject* ResolveTarget(int index) const;
    // The pointer's world position for a target object and its offset; m_pointCamera follows.
    platform::Vector3 PointerPoint(const platform::SceneObject& target, platform::Vector3 offset);
    // The window's root canvas draws over the screen without a camera.
    bool OnOverlayCanvas() const;
    void GoOn();
    void HideFtue(std::function<void()> callback = {});
    void Reset();
    void OnClickSkip();

    void ShowFinger(platform::Transform* shape);
    void LockOthers(bool locked);
    void ShowSelf();
    void HideSelf();
    // Plays "Dialog_MaskShow" on a mask, showing it as the preset starts; none without a mask.
    void PlayMaskShow(platform::SceneObject* mask, std::function<void()> onPlayed);
    bool EngineIs(FtueManager::FtueState state) const;

    FtueData::FTUE m_data;
    FtueUIFlow m_uiflow = FtueUIFlow::None;
    int m_currentIndex = 0;
    int m_dialogIndex = 0;
    bool m_isDialogShow = false;
    int m_generation = 0;
    platform::Ref<platform::Camera> m_pointCamera;

    platform::Ref<platform::Transform> ui_maskArea;  // "Mask1"
    platform::Ref<platform::Transform> m_maskY;
    platform::Ref<platform::Transform> m_maskX;
    platform::Ref<platform::Transform> m_maskLeft;
    platform::Ref<platform::Transform> m_maskRight;
    platform::Ref<platform::Transform> ui_maskAll;  // "Mask2"
    platform::Color m_maskAllColor;                 // its authored colour
    platform::Ref<platform::Transform> game_Mask;   // "Mask" under the board root
    platform::Ref<platform::Canvas> maskCanvas;
    platform::Ref<platform::Transform> map_Mask;    // "Room/Mask" under the home scene root
    platform::Ref<platform::Transform> current_mask;
    platform::Ref<platform::Transform> ftueDialog;
    platform::Ref<platform::RichLabel> content;
    platform::Ref<platform::Transform> m_lightPanel;
    platform::Ref<platform::Transform> finger;
    platform::Ref<platform::Transform> fingerClick;
    platform::Ref<platform::Transform> fingerDrag;
    platform::Ref<platform::Transform> arrowClick;
    platform::Ref<platform::Collider> m_fingerCollider;
    platform::Ref<platform::Button> buttonSkip;
    platform::Ref<platform::Transform> m_tapNext;
    bool m_clickedSkip = false;

    std::vector<int> m_fingerIndexs;
    std::vector<platform::Ref<platform::SceneObject>> m_lightObjs;
    std::vector<platform::Ref<platform::Transform>> m_lightParents;
    std::vector<int> m_lightSiblings;
    std::vector<Cell> m_liftedCells;      // board cells lifted by the step
    bool m_roomLifted = false;            // the step lifted a room layer
    std::vector<platform::Ref<platform::SceneObject>> m_clickObjs;
    std::vector<platform::Ref<FtuePressReceiver>> m_receivers;
    platform::Vector3 m_fingerFrom;
    std::vector<platform::Vector3> m_fingerTos;
    int m_fingerPlay = -1;  // -1 stopped, 0 running, 1 due to (re)start
    platform::Tween m_dialogTween;
    float m_lastClickTime = -std::numeric_limits<float>::infinity();
};

}  // namespace tovanest
