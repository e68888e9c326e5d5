/*
 * Presents a tutorial over the game's screens one step at a time: it dims the scene, shows a
 * dialog with pages of text, lifts and points at the targets, then waits for the player's action.
 * SetData must come before Start, because ShowFtue reads the stored record. From there control
 * runs through animation callbacks: ShowFtue, ShowDialog, ShowFtueText, ShowHighLigtAndFinger, and
 * after an accepted touch OnEventTrigger, GoOn and HideFtue, which leads to the next step. The
 * phase is kept in m_uiflow and the step in m_currentIndex. ShowFtue and HideFtue raise
 * m_generation, which makes callbacks wrapped earlier by Guard do nothing, and Reset gives back
 * what a step lifted.
 */
#include "ui/tutorial/UIFtue.h"

#include <memory>
#include <string>
#include <utility>

#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "ui/widgets/HomeHud.h"
#include "platform/anim/Animation.h"
#include "platform/device/Screen.h"
#include "platform/physics2d/BoxCollider.h"
#include "platform/physics2d/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "ui/animation/AgileManager.h"
#include "ui/tutorial/FtuePressReceiver.h"
#include "ui/tutorial/FtueScene.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

namespace {

// Frame times are floats; a tap exactly the interval after the last one must pass.
constexpr float kTapTolerance = 1e-4f;
// Lifted UI objects sit in front of the masks.
constexpr float kLiftedZ = -10.0f;
// Where the frame masks sit under the window's centre.
constexpr platform::Vector3 kMaskPlace{0.0f, -100.0f, 0.0f};
constexpr int kBoardMaskOrder = 100;

// PlaceDialog looks up a holder object by this name under the window, so the strings must match
// the object names in the window's layout. A value outside the cases falls back to "Center".
const char* AnchorName(ViewAnchor anchor) {
    switch (anchor) {
        case ViewAnchor::Center: return "Center";
        case ViewAnchor::Top: return "Top";
        case ViewAnchor::Bottom: return "Bottom";
        case ViewAnchor::Left: return "Left";
        case ViewAnchor::Right: return "Right";
        case ViewAnchor::TopLeft: return "TopLeft";
        case ViewAnchor::TopRight: return "TopRight";
        case ViewAnchor::BottomLeft: return "BottomLeft";
        case ViewAnchor::BottomRight: return "BottomRight";
    }
    return "Center";
}

// Accepts null, so callers can pass the result of a failed lookup, and leaves an object alone that
// already has the wanted state.
void SetActive(platform::Transform* t, bool active) {
    if (t && t->gameObject().activeSelf() != active) t->gameObject().setActive(active);
}

platform::SceneObject* ObjectOf(platform::Transform* t) { return t ? &t->gameObject() : nullptr; }

bool IsUiLayer(const platform::SceneObject& object) { return object.layer() == platform::Layers::byName("UI"); }

}  // namespace

// The pointer handed out shares ownership with the window but points at its adapter part, so the
// weak pointer expires together with the window. While no shared pointer owns the window the
// result is empty.
std::weak_ptr<FtueManager::IFtueAdapter> UIFtue::Adapter() {
    std::shared_ptr<UIWindow> self = weak_from_this().lock();
    if (!self) return {};
    return std::shared_ptr<FtueManager::IFtueAdapter>(self, static_cast<FtueManager::IFtueAdapter*>(this));
}

// ---- window hooks ----

void UIFtue::OnCreate() {
    // Lookups go by object name and a piece may be absent, which is why the methods below test
    // these references before using them.
    ui_maskArea = Find<platform::Transform>("Mask1");
    m_maskY = Find<platform::Transform>("Mask_Y");
    m_maskX = Find<platform::Transform>("Mask_X");
    m_maskLeft = Find<platform::Transform>("MaskLeft");
    m_maskRight = Find<platform::Transform>("MaskRight");
    ui_maskAll = Find<platform::Transform>("Mask2");
    // The authored colour is kept because a step with LightType::None sets this image's alpha to
    // 0; PlayMaskShow needs the original to make the full mask visible again.
    if (platform::UiImage* image = Find<platform::UiImage>("Mask2")) m_maskAllColor = image->color();
    ftueDialog = Find<platform::Transform>("FtueDialog");
    content = Find<platform::RichLabel>("Content");
    m_lightPanel = Find<platform::Transform>("LightPanel");
    finger = Find<platform::Transform>("FingerPoint");
    fingerClick = Find<platform::Transform>("FingerClick");
    fingerDrag = Find<platform::Transform>("FingerDrag");
    arrowClick = Find<platform::Transform>("ArrowClick");
    // ShowHighLigtAndFinger switches this collider on or off, depending on whether the step waits
    // for a tap on the pointer itself.
    if (platform::Transform* f = finger.get()) m_fingerCollider = f->gameObject().getComponent<platform::Collider>();
    buttonSkip = Find<platform::Button>("ButtonSkip");
    m_tapNext = Find<platform::Transform>("TapNext");

    BindBoardMask();
    if (platform::SceneObject* home = FtueScene::HomeRoot()) map_Mask = home->transform().find("Room/Mask");

    SetActive(ui_maskArea.get(), false);
    SetActive(ui_maskAll.get(), false);
    SetActive(m_tapNext.get(), false);
    AddClickEvent(buttonSkip.get(), [this] { OnClickSkip(); }, true, "");
    if (platform::Transform* tap = m_tapNext.get()) {
        AddClickEvent(tap->gameObject().getComponent<platform::Button>(), [this] { OnPageTap(); }, false, "");
    }
}

void UIFtue::OnPreShow() {
    UIWindow::OnPreShow();
    // Arms the skip button again: OnClickSkip sets this flag on its first accepted click and
    // ignores further ones until it is cleared.
    m_clickedSkip = false;
}

// The pointer's animation while the step waits: a path played again and again, or a tap.
void UIFtue::OnUpdate() {
    // m_fingerPlay drives the loop: -1 means no pointer is in use, 1 that an animation is due, 0
    // that one is playing. Starting an animation sets 0 and its completion sets 1, so the next
    // update plays it again. FingerType::ArrowToObj has no branch here; its pointer is just kept
    // visible.
    const Item* step = CurrentStep();
    if (!step || !EngineIs(FtueManager::FtueState::WaitingAction)) return;
    const FingerType type = step->action.fingerTo;
    platform::Transform* pointer = finger.get();
    if (type == FingerType::None || !pointer) return;
    SetActive(pointer, true);
    auto replay = [this] {
        return Guard([this] {
            // Reset sets -1; the test keeps an animation that ends after it from starting the loop
            // again.
            if (m_fingerPlay >= 0) m_fingerPlay = 1;
        });
    };
    if (type == FingerType::PathMove && m_fingerPlay >= 1) {
        m_fingerPlay = 0;
        AgileManager::Mode2Agile* move = AgileManager::Mode2("FtueFingerMove", &pointer->gameObject());
        // For targets at A, B and C, m_fingerFrom is A and m_fingerTos is {B, C}: the move is set
        // from A to B and C is appended as a further stop. With a single target the list is empty
        // and no path is set.
        if (!m_fingerTos.empty()) {
            move->MoveFromTo(m_fingerFrom, m_fingerTos.front());
            move->m_to.insert(move->m_to.end(), m_fingerTos.begin() + 1, m_fingerTos.end());
        }
        move->OnAllComplete(replay())->Play();
    } else if ((type == FingerType::Obj || type == FingerType::Area) && m_fingerPlay > 0) {
        m_fingerPlay = 0;
        AgileManager::Mode2("FtueFingerOnceClick", &pointer->gameObject())->OnAllComplete(replay())->Play();
    }
}

// ---- the adapter ----

void UIFtue::SetData(const FtueData::FTUE& record) { m_data = record; }

// Rewinds to the first step, so a tutorial that is started again does not go on where it stood.
void UIFtue::Start() {
    m_currentIndex = 0;
    ShowFtue();
}

// The other windows are unlocked at once, while this window closes itself only when HideFtue has
// finished with the dialog.
void UIFtue::End() {
    LockOthers(false);
    HideFtue([this] { HideSelf(); });
}

// GoOn has already moved m_currentIndex on before such a pause, so showing the current step here
// shows the next one.
void UIFtue::ContinuePauseFtue() { ShowFtue(); }

bool UIFtue::IsAction(ContinueType action) {
    const Item* step = CurrentStep();
    // While ShowFtue is still setting a step up the answer is false, as the masks and targets do
    // not belong to that step yet. From the dialog's opening on, the step's own type is compared.
    return m_uiflow != FtueUIFlow::ShowFtue && step && step->action.continueType == action;
}

// A single null or destroyed object, an empty list or a paused engine makes the answer false
// before the step's type is looked at.
bool UIFtue::IsFtueObj(const std::vector<platform::SceneObject*>& objects) {
    if (objects.empty()) return false;
    for (platform::SceneObject* o : objects) {
        if (!o || o->isDestroyed()) return false;
    }
    if (EngineIs(FtueManager::FtueState::Pause)) return false;
    const Item* step = CurrentStep();
    if (!step) return false;
    switch (step->action.continueType) {
        case ContinueType::ClickAny: return true;
        case ContinueType::ClickFinger: return objects.front() == ObjectOf(finger.get());
        case ContinueType::ClickObj: {
            // Order does not matter and not every target has to be touched. With targets {A, B},
            // touching {B} gives 1 >= 1 and passes; touching {B, C} gives 1 >= 2 and fails.
            size_t same = 0;
            for (platform::SceneObject* o : objects) {
                for (const auto& target : m_clickObjs) same += target.get() == o ? 1 : 0;
            }
            return same >= objects.size();
        }
        case ContinueType::DragObj: {
            // Here the order counts, since objects are compared place by place. With targets {A,
            // B}, a drag over {A, B} gives 2 matches and passes, {B, A} gives 0 and fails, and {A}
            // gives 1 where 2 are needed. The test for at least one match keeps an empty target
            // list from passing.
            size_t same = 0;
            for (size_t i = 0; i < objects.size() && i < m_clickObjs.size(); ++i) {
                same += m_clickObjs[i].get() == objects[i] ? 1 : 0;
            }
            return same >= 1 && same >= m_clickObjs.size();
        }
    }
    return false;
}

void UIFtue::OnEventTrigger(const std::vector<platform::SceneObject*>& objects) {
    if (m_uiflow != FtueUIFlow::WaitingAction) return;
    const Item* step = CurrentStep();
    if (!step) return;
    const float now = Timer::s_currentGameTime;
    // Taps closer together than the interval are dropped, so that a quick double tap does not run
    // through two steps. Drags are exempt. A refused tap does not restart the interval, because
    // m_lastClickTime is set only after a touch was accepted.
    if (step->action.continueType != ContinueType::DragObj && now - m_lastClickTime < kTapInterval - kTapTolerance) {
        return;
    }
    if (!IsFtueObj(objects)) return;
    platform::SceneObject* first = objects.front();
    // The touch was taken by the tutorial, so the button of a lifted UI target is clicked from
    // here. This comes before GoOn, which starts taking the step down and hands the lifted object
    // back.
    if (!m_lightObjs.empty() && IsUiLayer(*first)) {
        if (platform::Button* button = first->getComponent<platform::Button>()) button->onClick().invoke();
    }
    GoOn();
    m_lastClickTime = now;
}

// Takes the first camera in list order that maps the point inside the screen, edges included; only
// x and y are compared. If none does, the first camera is the fallback, and without cameras the
// answer is null, which callers must handle.
platform::Camera* UIFtue::GetWorkingCamera(platform::Vector3 position) {
    const std::vector<platform::Camera*> cameras = platform::Camera::allCameras();
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    for (platform::Camera* camera : cameras) {
        const platform::Vector3 s = camera->worldToScreenPoint(position);
        if (s.x >= 0.0f && s.x <= width && s.y >= 0.0f && s.y <= height) return camera;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

// ---- showing a step ----

void UIFtue::ShowFtue() {
    // Raised before anything else, so that animation and typing callbacks left from the previous
    // showing find a different number and do nothing.
    ++m_generation;
    Reset();  // a step shown again over itself (a restart) gives back what it had lifted
    m_uiflow = FtueUIFlow::ShowFtue;
    LockOthers(true);
    m_isDialogShow = true;
    ShowSelf();
    // ShowSelf may have had nothing to show the window with, so success is read from the window
    // itself rather than assumed.
    if (!Activite()) {
        // Nothing on screen would explain the wait: the tutorial ends unrecorded.
        GameDebug::LogError(Name(), "tutorial " + std::to_string(m_data.id) + ": the overlay did not open; it ends");
        if (FtueManager* manager = FtueManager::Instance) manager->End(false);
        return;
    }

    m_lightObjs.clear();
    m_clickObjs.clear();
    m_fingerTos.clear();
    m_dialogIndex = 0;
    m_fingerPlay = -1;
    m_fingerFrom = {};
    // A typing animation left from an earlier page would go on writing into the label that is
    // emptied below.
    m_dialogTween.kill();
    m_dialogTween = {};
    current_mask.reset();
    SetActive(m_tapNext.get(), false);
    if (platform::RichLabel* label = content.get()) label->setText("");

    const Item* step = CurrentStep();
    if (!step) {
        GameDebug::LogError(Name(), "tutorial " + std::to_string(m_data.id) + " has no step " +
                                        std::to_string(m_currentIndex) + "; it ends");
        if (FtueManager* manager = FtueManager::Instance) manager->End(false);
        return;
    }
    SetActive(finger.get(), false);
    if (platform::Transform* dialog = ftueDialog.get()) m_pointCamera = GetWorkingCamera(dialog->position());
    // Masks and dialog are placed while the step's main mask is not yet faded in; ShowDialog then
    // starts the chain of animations that leads to the text and the highlight.
    PlaceMasks(*step);
    PlaceDialog(*step);
    ShowDialog();
}

// The board's mask comes with the board, which a level loads after this window was made: it is
// looked up again while it is missing (or gone with its board).
void UIFtue::BindBoardMask() {
    // An existing reference is kept, so calling this for each step costs a lookup only while the
    // mask is missing.
    if (game_Mask) return;
    maskCanvas.reset();
    platform::SceneObject* board = FtueScene::BoardRoot();
    if (!board) return;
    game_Mask = UIWindow::Find("Mask", &board->transform());
    if (platform::Transform* mask = game_Mask.get(); mask && mask->parent()) {
        // The canvas sits on the mask's parent. ShowDialog raises its sorting order when a board
        // step opens.
        maskCanvas = mask->parent()->gameObject().getComponent<platform::Canvas>();
    }
}

void UIFtue::PlaceMasks(const Item& step) {
    // Over the board the touches are the board's: it asks the tutorial whether a swap or a tap is
    // the one the step waits for. Elsewhere the frame catches them.
    PassTouchesToTheBoard(step.action.lightMode == LightType::Game);
    BindBoardMask();
    platform::Transform* area = ui_maskArea.get();
    platform::Transform* all = ui_maskAll.get();
    platform::Transform* board = game_Mask.get();
    platform::Transform* room = map_Mask.get();
    // This only chooses, sizes and places the mask. Fading it in is left to PlayMaskShow, called
    // once the dialog has opened, so the choice is handed over in current_mask.
    switch (step.action.lightMode) {
        case LightType::Area:
            SetActive(all, false);
            SetActive(board, false);
            SetActive(room, false);
            SizeArea(step.action.lightArea);
            current_mask = area;
            if (area) area->setLocalPosition(step.action.lightPos);
            break;
        case LightType::Full:
            SetActive(area, false);
            SetActive(board, false);
            SetActive(room, false);
            SetActive(all, false);
            // The full mask is switched off although the step uses it, because PlayMaskShow turns
            // it on when its fade starts.
            current_mask = all;
            break;
        case LightType::Game:
            SetActive(all, false);
            SizeBoard();
            // A board step uses two masks: the frame becomes current_mask, while ShowDialog plays
            // the board's own mask beside it.
            current_mask = area;
            break;
        case LightType::Room:
            SetActive(all, false);
            SetActive(area, false);
            SetActive(board, false);
            current_mask = room;
            break;
        // current_mask stays empty, as ShowFtue has reset it. ShowDialog covers the screen with
        // the full mask made transparent instead.
        case LightType::None:
            SetActive(all, false);
            SetActive(area, false);
            SetActive(board, false);
            SetActive(room, false);
            break;
    }
}

// Every dim piece of the frame: the parts and the pieces hanging off their edges.
void UIFtue::PassTouchesToTheBoard(bool pass) {
    platform::Transform* frame = ui_maskArea.get();
    if (!frame) return;
    // The flag is written for both answers on each step, so the setting of a board step does not
    // last into the next one. The argument true also takes in inactive children, which matters as
    // the frame may be hidden at this point.
    for (platform::UiImage* image : frame->gameObject().getComponentsInChildren<platform::UiImage>(true)) {
        image->setRaycastTarget(!pass);
    }
}

// Fits the four frame parts round a clear rectangle and leaves the frame hidden. For an area of
// 300 x 200, Mask_Y gets the size delta (0, -200), Mask_X gets (-300, 0), and the left and right
// parts become 200 high.
void UIFtue::SizeArea(platform::Vector2 area) {
    SetActive(ui_maskArea.get(), false);
    SetActive(ui_maskAll.get(), false);
    if (platform::Transform* y = m_maskY.get()) {
        y->setSizeDelta({0.0f, -area.y});
        y->setLocalPosition(kMaskPlace);
    }
    if (platform::Transform* x = m_maskX.get()) {
        x->setSizeDelta({-area.x, 0.0f});
        x->setLocalPosition(kMaskPlace);
    }
    for (platform::Transform* side : {m_maskLeft.get(), m_maskRight.get()}) {
        if (side) side->setSizeWithCurrentAnchors(platform::RectAxis::Vertical, area.y);
    }
}

// The board's clear rectangle: its play area, one cell wider and higher on screens narrower
// than the reference.
void UIFtue::SizeBoard() {
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    // With 9 x 11 cells of 60 units the rectangle is 540 x 660; on a narrower screen it is 10 x 12
    // cells, so 600 x 720. Without a board, cell size and area are zero and so is the rectangle.
    const int extra = screen.Aspect < screen.DefaultAspect ? 1 : 0;
    const platform::Vector2 cell = FtueScene::CellSize();
    const float w = cell.x * static_cast<float>(FtueScene::AreaWidth() + extra);
    const float h = cell.y * static_cast<float>(FtueScene::AreaHeight() + extra);
    SizeArea({w, h});
    // The board's mask and its box collider take the same size as the frame's opening, so what is
    // seen and what can be hit agree.
    if (platform::Transform* board = game_Mask.get()) {
        board->setSizeDelta({w, h});
        board->setLocalPosition(kMaskPlace);
        if (auto* box = board->gameObject().getComponent<platform::BoxCollider>()) box->setSize({w, h});
    }
}

void UIFtue::PlaceDialog(const Item& step) {
    platform::Transform* dialog = ftueDialog.get();
    if (!dialog) return;
    SetActive(dialog, true);
    const FtueData::FTUE::ViewData& view = step.view;
    // The parent is set first because the position, scale and rotation below are local to it. If
    // no holder of that name exists, the dialog keeps its present parent.
    if (platform::Transform* holder = UIWindow::Find(AnchorName(view.anchor), transform.get())) {
        dialog->setParent(holder, false);
    }
    dialog->setLocalPosition(view.pos);
    dialog->setLocalScale(view.scale);
    dialog->setLocalEulerAngles(view.rotation);
    if (platform::Transform* panel = m_lightPanel.get()) dialog->setSiblingIndex(panel->siblingIndex());
}

// Chains three stages: the dialog's opening animation, then the mask's fade, then the text. The
// step is looked up again in the callback, since that runs later than this call.
void UIFtue::ShowDialog() {
    m_uiflow = FtueUIFlow::ShowDialog;
    AgileManager::Mode2("ShowFTUE", ObjectOf(ftueDialog.get()))
        ->OnAllComplete(Guard([this] {
            const Item* step = CurrentStep();
            if (!step) return;
            const LightType mode = step->action.lightMode;
            if (mode == LightType::Game) {
                if (platform::Canvas* canvas = maskCanvas.get(); canvas && canvas->sortingOrder() != kBoardMaskOrder) {
                    canvas->setSortingOrder(kBoardMaskOrder);
                }
                // The board's mask gets no callback, because the frame's fade below already starts
                // the text. Two callbacks would call ShowFtueText twice, and the second call would
                // cut short the page being typed.
                if (platform::Transform* board = game_Mask.get()) PlayMaskShow(&board->gameObject(), {});
            }
            if (mode == LightType::None) {
                SetActive(ui_maskAll.get(), true);
                if (platform::Transform* all = ui_maskAll.get()) {
                    if (auto* image = all->gameObject().getComponent<platform::UiImage>()) {
                        // Only the alpha is changed, so the full mask is active but cannot be
                        // seen.
                        platform::Color clear = image->color();
                        clear.a = 0.0f;
                        image->setColor(clear);
                    }
                }
            }
            if (platform::RichLabel* label = content.get()) {
                // A page without a typing duration is put in place before the mask fades in. A
                // typed page starts empty here and is written by ShowFtueText.
                const auto& page = step->contents.empty() ? FtueData::FTUE::LanguageContent{} : step->contents.front();
                label->setText(page.txtDuration == 0.0f ? LocalizationManager::GetLocalizationStr(page.key) : "");
            }
            // Without a mask there is no fade to wait for, so the text starts right away. The same
            // path serves a step whose mask object was not found; otherwise it would stop here.
            platform::Transform* mask = mode == LightType::None ? nullptr : current_mask.get();
            if (mask) {
                PlayMaskShow(&mask->gameObject(), Guard([this] { ShowFtueText(); }));
            } else {
                ShowFtueText();
            }
        }))
        ->Play();
}

// With a null mask nothing plays and onPlayed is not called, so a caller that depends on the
// callback must test the mask first, as ShowDialog does.
void UIFtue::PlayMaskShow(platform::SceneObject* mask, std::function<void()> onPlayed) {
    if (!mask) return;
    // The start callback holds a reference rather than the raw pointer, because the mask may be
    // destroyed, for instance with its board, before the animation begins.
    platform::Ref<platform::SceneObject> target(mask);
    const bool full = mask == ObjectOf(ui_maskAll.get());
    const platform::Color authored = m_maskAllColor;
    AgileManager::Mode2Agile* show = AgileManager::Mode2("Dialog_MaskShow", mask);
    // The preset fades the mask in from its authored look; it is shown as the preset starts.
    show->OnStart([target, full, authored](platform::SceneObject*) {
        platform::SceneObject* shown = target.get();
        if (!shown) return;
        if (full) {
            if (auto* image = shown->getComponent<platform::UiImage>()) image->setColor(authored);
        }
        if (!shown->activeSelf()) shown->setActive(true);
    });
    if (onPlayed) show->OnAllComplete(std::move(onPlayed));
    show->Play();
}

// Shows the current page: typed out over its duration or at once. A call while the page is
// being typed finishes it.
void UIFtue::ShowFtueText() {
    m_uiflow = FtueUIFlow::ShowText;
    SetActive(m_tapNext.get(), true);
    const Item* step = CurrentStep();
    // Covers a step without texts as well as one whose pages are used up; EndPage then decides
    // whether the targets are highlighted.
    if (!step || m_dialogIndex >= static_cast<int>(step->contents.size())) {
        EndPage();
        return;
    }
    const FtueData::FTUE::LanguageContent& page = step->contents[static_cast<size_t>(m_dialogIndex)];
    platform::RichLabel* label = content.get();
    if (page.txtDuration > 0.0f && label) {
        const std::string text = LocalizationManager::GetLocalizationStr(page.key);
        // The member is emptied before the tween is completed, so code run by that completion
        // finds no active typing. Page counting is left to the tween's completion callback, which
        // is why this branch returns without calling EndPage itself.
        if (m_dialogTween.isActive()) {
            label->setText(text);
            platform::Tween typing = m_dialogTween;
            m_dialogTween = {};
            typing.complete();
            return;
        }
        label->setText("");
        m_dialogTween = platform::Tweens::text(*label, text, page.txtDuration).onComplete(Guard([this] { EndPage(); }));
        return;
    }
    // Reached for a page without a typing duration, whose text ShowDialog or OnPageTap has already
    // set, and also when the label is missing.
    EndPage();
}

// Counts the page as read and, after the last one, moves on to the highlight. With two pages the
// index goes from 0 to 1 and waits for a tap, then from 1 to 2 and highlights. A hideDialog step
// waits for one more tap in OnPageTap, and the test against the page count keeps the index from
// running past it.
void UIFtue::EndPage() {
    const Item* step = CurrentStep();
    const int pages = step ? static_cast<int>(step->contents.size()) : 0;
    if (m_dialogIndex < pages) ++m_dialogIndex;
    if (step && !step->action.hideDialog && m_dialogIndex >= pages) ShowHighLigtAndFinger();
}

// A tap in the text phase: the page being typed is finished, else the next page is shown, else
// (after the last page of a hideDialog step) the dialog goes and the targets are highlighted.
// While a step without targets waits for a tap anywhere, the tap is its action.
void UIFtue::OnPageTap() {
    if (m_uiflow == FtueUIFlow::WaitingAction) {
        // The tap takes the way through the engine instead of calling GoOn directly, so it is
        // checked like a touch on any other object.
        if (FtueManager* manager = FtueManager::Instance; manager && m_tapNext.get()) {
            manager->OnEventTrigger({&m_tapNext->gameObject()});
        }
        return;
    }
    if (m_uiflow != FtueUIFlow::ShowText) return;
    const Item* step = CurrentStep();
    if (!step) return;
    const int pages = static_cast<int>(step->contents.size());
    // ShowFtueText sees the same active tween and takes its finishing branch, so this tap
    // completes the page and does not turn it.
    if (m_dialogTween.isActive()) {
        ShowFtueText();
    } else if (m_dialogIndex < pages) {
        // EndPage has already raised m_dialogIndex, so it names the page to show now. The label is
        // prepared the way ShowDialog does it for the first page.
        const FtueData::FTUE::LanguageContent& page = step->contents[static_cast<size_t>(m_dialogIndex)];
        if (platform::RichLabel* label = content.get()) {
            label->setText(page.txtDuration == 0.0f ? LocalizationManager::GetLocalizationStr(page.key) : "");
        }
        ShowFtueText();
    } else if (step->action.hideDialog) {
        HideDialogThenHighlight();
    }
}

void UIFtue::HideDialogThenHighlight() {
    // The tap area goes off before the animation starts, because m_uiflow still says ShowText and
    // another tap would start the hiding again.
    SetActive(m_tapNext.get(), false);
    platform::Transform* dialog = ftueDialog.get();
    // When the dialog is missing or already hidden there is no animation whose end could trigger
    // the highlight, so it follows directly.
    if (!dialog || !dialog->gameObject().activeSelf()) {
        ShowHighLigtAndFinger();
        return;
    }
    platform::Ref<platform::Transform> hidden(dialog);
    AgileManager::Mode2("HideFTUE", &dialog->gameObject())
        ->OnAllComplete(Guard([this, hidden] {
            SetActive(hidden.get(), false);
            ShowHighLigtAndFinger();
        }))
        ->Play();
}

// ---- waiting for the action ----

void UIFtue::ShowHighLigtAndFinger() {
    const Item* step = CurrentStep();
    if (!step) return;
    // Highlighted again while its targets are still up (its text ended a second time): what it
    // lifted goes back first, so that no target is lifted twice and left behind in the overlay.
    if (!m_lightObjs.empty() || !m_liftedCells.empty() || m_roomLifted) Reset();
    m_uiflow = FtueUIFlow::WaitingAction;
    SetActive(m_tapNext.get(), false);
    // Tells the engine that the step is ready. OnUpdate and OnClickSkip act only while the engine
    // reports WaitingAction.
    if (FtueManager* manager = FtueManager::Instance) manager->WaitingAction();
    // A step on the board lets the touches through its frame (to the board), so the other windows
    // stay locked until the step is over.
    LockOthers(step->action.lightMode == LightType::Game);

    // Builds the list of target indices in pointing order. Targets ordered Finger2, unordered and
    // Finger1 give {2, 0}: the unordered one is left out. If two targets share a number, the first
    // is used.
    m_fingerIndexs.clear();
    for (platform::Transform* shape : {fingerClick.get(), fingerDrag.get(), arrowClick.get()}) SetActive(shape, false);
    const auto& targets = step->action.lightObjPaths;
    for (int order = static_cast<int>(FingerOrder::Finger1); order <= static_cast<int>(FingerOrder::Finger10); ++order) {
        for (size_t i = 0; i < targets.size(); ++i) {
            if (static_cast<int>(targets[i].fingerOrder) == order) {
                m_fingerIndexs.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    // Targets are lifted before the pointer is placed, because PlaceFinger asks ResolveTarget for
    // the lifted objects and reads where they are now.
    LiftTargets(*step);
    PlaceFinger(*step);
    // This has to follow PlaceFinger, which may replace m_clickObjs with the targets it points at.
    // Only the final list gets receivers, and they are remembered so that Reset can remove them.
    for (const auto& target : m_clickObjs) {
        if (platform::SceneObject* object = target.get()) m_receivers.emplace_back(FtuePressReceiver::Add(*object));
    }
    // A step that waits for a tap anywhere and names no target takes it on the full-screen tap
    // area (under the skip button).
    if (step->action.continueType == ContinueType::ClickAny && m_clickObjs.empty()) SetActive(m_tapNext.get(), true);
    if (step->action.fingerTo != FingerType::None) {
        if (platform::Collider* collider = m_fingerCollider.get()) {
            // For the other continue types the pointer's collider is off, so that the pointer
            // cannot be hit in place of the target it covers.
            collider->setEnabled(step->action.continueType == ContinueType::ClickFinger);
        }
        // Starts the loop in OnUpdate, which takes 1 as an animation being due.
        m_fingerPlay = 1;
        if (platform::Transform* pointer = finger.get()) {
            platform::Vector3 p = pointer->localPosition();
            // The path pointer is placed with its offset's z, so depth is levelled here for all
            // pointer types.
            p.z = 0.0f;
            pointer->setLocalPosition(p);
        }
    }
}

// Brings the step's targets in front of the mask and fills two lists: m_lightObjs with what was
// lifted and m_clickObjs with what may be tapped. The second may still be narrowed by PlaceFinger.
void UIFtue::LiftTargets(const Item& step) {
    const auto& targets = step.action.lightObjPaths;
    switch (step.action.lightMode) {
        case LightType::Full:
            for (const LightObj& target : targets) {
                if (target.uiObjPath.empty()) continue;
                platform::SceneObject* found = platform::Scene::find(target.uiObjPath);
                if (!found) {
                    GameDebug::LogError(Name(), "could not found:" + target.uiObjPath);
                    continue;
                }
                // Object, parent and sibling index are appended together, so the same position in
                // the three lists describes one object; Reset relies on that. Parent and index
                // must be read before the object moves under the light panel.
                m_lightObjs.emplace_back(found);
                if (auto* clip = found->getComponent<platform::Animation>(); clip && clip->isPlaying()) clip->stop();
                platform::Transform& t = found->transform();
                m_lightParents.emplace_back(t.parent());
                m_lightSiblings.push_back(t.siblingIndex());
                if (platform::Transform* panel = m_lightPanel.get()) t.setParent(panel, true);
                platform::Vector3 p = t.localPosition();
                p.z = kLiftedZ;
                t.setLocalPosition(p);
                m_clickObjs.emplace_back(found);
            }
            break;
        case LightType::Game:
            if (FtueScene::HasBoard()) {
                for (const LightObj& target : targets) {
                    if (!target.HasGameXY()) continue;
                    const Cell at{static_cast<int>(target.gameX), static_cast<int>(target.gameY)};
                    platform::SceneObject* cell = FtueScene::LiftCell(at.x, at.y);
                    // The cell is noted even if no object came back for it, so Reset asks the
                    // board to drop it in either case.
                    m_liftedCells.push_back(at);
                    if (cell) {
                        m_lightObjs.emplace_back(cell);
                        m_clickObjs.emplace_back(cell);
                    }
                }
            }
            break;
        case LightType::Room:
            for (const LightObj& target : targets) {
                if (target.roomLayer == RoomLayer::None) continue;
                platform::SceneObject* layer = FtueScene::LiftRoomLayer(static_cast<int>(target.roomLayer));
                // Room layers are given back by a call without a number, so a flag is all Reset
                // needs.
                m_roomLifted = true;
                m_lightObjs.emplace_back(layer);
                m_clickObjs.emplace_back(layer);
            }
            break;
        case LightType::Area:
        case LightType::None: break;
    }
}

// Tries the target's UI path first, then its board cell, then its room layer. An index outside the
// step's targets gives null. When nothing was lifted, a UI path is looked up in the scene.
platform::SceneObject* UIFtue::ResolveTarget(int index) const {
    const LightObj* target = Target(index);
    if (!target) return nullptr;
    if (!target->uiObjPath.empty()) {
        if (!m_lightObjs.empty() && index < static_cast<int>(m_lightObjs.size())) {
            return m_lightObjs[static_cast<size_t>(index)].get();
        }
        return platform::Scene::find(target->uiObjPath);
    }
    if (target->HasGameXY()) {
        return FtueScene::CellObject(static_cast<int>(target->gameX), static_cast<int>(target->gameY));
    }
    return ObjectOf(FtueScene::RoomLayer(static_cast<int>(target->roomLayer)));
}

// The target's world point seen through its working camera, brought into the window's UI space,
// plus the offset in the pointer's parent space.
platform::Vector3 UIFtue::PointerPoint(const platform::SceneObject& target, platform::Vector3 offset) {
    const platform::Vector3 p = target.transform().position();
    platform::Camera* working = GetWorkingCamera(p);
    // Keeps the camera that sees the target. With several pointed targets the last one placed
    // decides.
    m_pointCamera = working;
    const platform::Vector3 s = working ? working->worldToScreenPoint(p) : p;
    // A window on an overlay canvas is drawn in screen pixels: the screen point is its world point.
    platform::Camera* ui = OnOverlayCanvas() ? nullptr : uiCamera.get();
    const platform::Vector3 u = ui ? ui->screenToWorldPoint(s) : s;
    platform::Transform* parent = finger ? finger->parent() : nullptr;
    const platform::Vector3 o = parent ? parent->transformVector(offset) : offset;
    // The target's depth is dropped and z comes from the offset alone. On an overlay canvas, a
    // screen point of (200, 300) and a converted offset of (10, -20, 0) give (210, 280, 0).
    return {u.x + o.x, u.y + o.y, o.z};
}

// Answers false when the window has no transform or no canvas above it; PointerPoint then converts
// through the window's UI camera if there is one.
bool UIFtue::OnOverlayCanvas() const {
    const platform::Transform* self = transform.get();
    const platform::Canvas* canvas = self ? self->gameObject().getComponentInParent<platform::Canvas>() : nullptr;
    return canvas && canvas->effectiveRenderMode() == platform::CanvasRenderMode::Overlay;
}

// Puts the pointer at the first target in pointing order, or along several of them for a path.
// Without a pointer type, a pointer object or an ordered target it changes nothing, and
// m_clickObjs stays as LiftTargets left it.
void UIFtue::PlaceFinger(const Item& step) {
    platform::Transform* pointer = finger.get();
    const FingerType type = step.action.fingerTo;
    if (type == FingerType::None || !pointer || m_fingerIndexs.empty()) return;
    const int first = m_fingerIndexs.front();
    switch (type) {
        case FingerType::Area:
            // The offset is used as a plain local position because this type points at a place,
            // not at an object. The tap targets are therefore kept.
            if (const LightObj* target = Target(first)) pointer->setLocalPosition(target->fingerOffset);
            m_pointCamera = GetWorkingCamera(pointer->position());
            ShowFinger(fingerClick.get());
            break;
        case FingerType::Obj:
        case FingerType::ArrowToObj: {
            // From here on only the object pointed at counts as a target; other lifted objects
            // stay lit but are no longer accepted.
            m_clickObjs.clear();
            platform::SceneObject* object = ResolveTarget(first);
            if (!object) break;
            // Target(first) cannot be null here, since ResolveTarget returns an object only for a
            // valid index.
            const platform::Vector3 at = PointerPoint(*object, Target(first)->fingerOffset);
            pointer->setPosition({at.x, at.y, 0.0f});
            m_clickObjs.emplace_back(object);
            ShowFinger(type == FingerType::Obj ? fingerClick.get() : arrowClick.get());
            break;
        }
        case FingerType::PathMove: {
            m_clickObjs.clear();
            bool placed = false;
            // Objects are added in pointing order, which is the order IsFtueObj expects of a drag.
            // For the indices {2, 0}, target 2 gives the start point and target 0 the first stop.
            // A target that is not found is left out, and the next one found takes its place.
            for (const int index : m_fingerIndexs) {
                platform::SceneObject* object = ResolveTarget(index);
                if (!object) continue;
                const platform::Vector3 at = PointerPoint(*object, Target(index)->fingerOffset);
                if (!placed) {
                    m_fingerFrom = at;
                    pointer->setPosition(at);
                    placed = true;
                } else {
                    m_fingerTos.push_back(at);
                }
                m_clickObjs.emplace_back(object);
            }
            ShowFinger(fingerDrag.get());
            break;
        }
        case FingerType::None: break;
    }
}

void UIFtue::ShowFinger(platform::Transform* shape) { SetActive(shape, true); }

// ---- going on ----

void UIFtue::GoOn() {
    FtueManager* manager = FtueManager::Instance;
    if (manager) manager->Pause();
    const Item* step = CurrentStep();
    // With three steps, index 2 gives 2 >= 2 and the tutorial ends; an empty record ends the same
    // way. True marks a tutorial played to its end, where a skip or an error passes false.
    if (m_currentIndex >= static_cast<int>(m_data.items.size()) - 1) {
        if (manager) manager->End(true);
        return;
    }
    if (m_data.condition.type == TriggerType::GameStart && step && step->action.continueType == ContinueType::DragObj) {
        // The next step shows when the board has settled (ContinuePauseFtue).
        HideFtue();
        // The index moves on after HideFtue, which reads the current step's light mode to know
        // which masks to fade out. It must still move before this returns, because
        // ContinuePauseFtue shows whatever step is current.
        ++m_currentIndex;
        return;
    }
    if (m_isDialogShow) {
        // The next step waits for the dialog's closing animation. The index is raised inside the
        // callback, so the hiding still works on the old step.
        HideFtue([this] {
            ++m_currentIndex;
            ShowFtue();
        });
    } else {
        ++m_currentIndex;
        ShowFtue();
    }
}

void UIFtue::HideFtue(std::function<void()> callback) {
    // Cancels callbacks of the step being hidden, such as the end of its typing or of a mask's
    // fade. The guards created further down take the new number and stay valid.
    ++m_generation;
    Log("HideFtue");
    m_isDialogShow = false;
    m_uiflow = FtueUIFlow::HideDialog;
    SetActive(m_tapNext.get(), false);
    m_dialogTween.kill();
    m_dialogTween = {};
    const Item* step = CurrentStep();
    const LightType mode = step ? step->action.lightMode : LightType::None;
    if (mode == LightType::Game) {
        if (platform::Transform* board = game_Mask.get()) {
            platform::Ref<platform::Transform> hidden(board);
            AgileManager::Mode2("Dialog_MaskHide", &board->gameObject())
                ->OnAllComplete(Guard([hidden] { SetActive(hidden.get(), false); }))
                ->Play();
        }
    }
    // The mask fades out on its own and nothing waits for it; its callback switches the room's
    // mask off unless a later step has begun by then.
    if (mode != LightType::None) {
        if (platform::Transform* mask = current_mask.get()) {
            AgileManager::Mode2("Dialog_MaskHide", &mask->gameObject())
                ->OnAllComplete(Guard([this] { SetActive(map_Mask.get(), false); }))
                ->Play();
        }
    } else {
        // A step without dimming has nothing to fade, so the invisible full mask is switched off
        // directly and stops blocking touches.
        SetActive(ui_maskAll.get(), false);
        SetActive(ui_maskArea.get(), false);
    }
    // Targets go back at once instead of after the closing animation, so they are in their own
    // windows before the callback shows the next step.
    Reset();
    platform::Transform* dialog = ftueDialog.get();
    // The callback runs once on either path: after the animation, or immediately if the dialog is
    // not on screen. Without the second path GoOn and End would wait for an animation that does
    // not play. It is moved away in the first branch only, so the second still holds it.
    if (dialog && dialog->gameObject().activeSelf()) {
        AgileManager::Mode2("HideFTUE", &dialog->gameObject())
            ->OnAllComplete(Guard([callback = std::move(callback)] {
                if (callback) callback();
            }))
            ->Play();
    } else if (callback) {
        callback();
    }
}

// Puts back what the step lifted (UI objects, cells, a room layer) and drops its tap targets.
void UIFtue::Reset() {
    m_pointCamera.reset();
    SetActive(finger.get(), false);
    m_fingerPlay = -1;
    // Called only when a layer was lifted. The flag is cleared afterwards, so a second Reset does
    // not drop it again.
    if (m_roomLifted) FtueScene::DropRoomLayer();
    m_roomLifted = false;
    // Only LightType::Full records parents. Cells and room layers were lifted by their own scenes
    // and are put back by DropCell and DropRoomLayer, so they must not enter this loop, where a
    // missing parent means destruction.
    if (!m_lightParents.empty()) {
        for (size_t i = 0; i < m_lightObjs.size(); ++i) {
            platform::SceneObject* lifted = m_lightObjs[i].get();
            if (!lifted) continue;
            platform::Transform* parent = i < m_lightParents.size() ? m_lightParents[i].get() : nullptr;
            if (!parent) {
                // Its window is gone; it would stay above the masks for good.
                platform::destroy(*lifted);
                continue;
            }
            platform::Transform& t = lifted->transform();
            t.setParent(parent, true);
            if (i < m_lightSiblings.size()) t.setSiblingIndex(m_lightSiblings[i]);
            platform::Vector3 p = t.localPosition();
            // Takes back the depth of kLiftedZ that LiftTargets gave the object.
            p.z = 0.0f;
            t.setLocalPosition(p);
        }
        m_lightObjs.clear();
        m_lightParents.clear();
        m_lightSiblings.clear();
    }
    // If the board has gone in the meantime there is nothing to give the cells back to; the list
    // is emptied all the same, so that its coordinates are not applied to a later board.
    if (FtueScene::HasBoard()) {
        for (const Cell& cell : m_liftedCells) FtueScene::DropCell(cell.x, cell.y);
    }
    m_liftedCells.clear();
    // A target may have been destroyed together with its receiver; Release accepts null and
    // destroyed receivers.
    for (const auto& receiver : m_receivers) FtuePressReceiver::Release(receiver.get());
    m_receivers.clear();
}

void UIFtue::OnClickSkip() {
    // Skipping works only while the step waits for its action, not during the dialog or the text.
    // The flag keeps a second click from ending the tutorial twice.
    if (!EngineIs(FtueManager::FtueState::WaitingAction) || m_clickedSkip) return;
    m_clickedSkip = true;
    if (FtueManager* manager = FtueManager::Instance) manager->End(false);
}

// ---- helpers ----

const UIFtue::Item* UIFtue::CurrentStep() const {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_data.items.size())) return nullptr;
    return &m_data.items[static_cast<size_t>(m_currentIndex)];
}

const UIFtue::LightObj* UIFtue::Target(int index) const {
    const Item* step = CurrentStep();
    if (!step || index < 0 || index >= static_cast<int>(step->action.lightObjPaths.size())) return nullptr;
    return &step->action.lightObjPaths[static_cast<size_t>(index)];
}

// Wraps a callback so that it runs only if the window still exists and no newer showing or hiding
// has begun. A callback made at generation 4 is dropped once HideFtue has raised the number to 5.
// It must therefore be created after the raise, not before.
std::function<void()> UIFtue::Guard(std::function<void()> action) {
    std::weak_ptr<UIWindow> weak = weak_from_this();
    const int generation = m_generation;
    return [weak, generation, this, action = std::move(action)] {
        // Holding the window here keeps it alive until the action returns, even if the action
        // closes it. Members are read only after this lock has succeeded.
        const std::shared_ptr<UIWindow> keep = weak.lock();
        if (!keep || m_generation != generation || !action) return;
        action();
    };
}

// Without an engine the answer is false for whichever state is asked.
bool UIFtue::EngineIs(FtueManager::FtueState state) const {
    const FtueManager* manager = FtueManager::Instance;
    return manager && manager->State() == state;
}

// Locks or unlocks the home screen's controls and the other active windows. This window is left
// out, since its skip button and tap area must keep working. Windows that are not active at the
// time of the call are not touched.
void UIFtue::LockOthers(bool locked) {
    if (HomeHud::IsActive()) {
        if (locked) {
            HomeHud::LockEvent();
        } else {
            HomeHud::UnLockEvent();
        }
    }
    UIWindowManager* manager = UIWindowManager::Instance;
    if (!manager) return;
    for (UIWindow* window : manager->GetUIWindows()) {
        if (window == this || !window->Activite()) continue;
        if (locked) {
            window->LockEvent();
        } else {
            window->UnLockEvent();
        }
    }
}

// Goes through the current state's UI if there is one, else directly to the window manager. With
// neither, nothing is shown, and ShowFtue notices that by asking Activite.
void UIFtue::ShowSelf() {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (state) {
        state->UI.Show<UIFtue>();
    } else if (UIWindowManager* manager = UIWindowManager::Instance) {
        manager->Show(this);
    }
}

// Chooses between state and window manager the same way as ShowSelf, but asks again at this
// moment, so the state used may differ from the one that showed the window.
void UIFtue::HideSelf() {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (state) {
        state->UI.Hide<UIFtue>();
    } else if (UIWindowManager* manager = UIWindowManager::Instance) {
        manager->Hide(this);
    }
}

}  // namespace tovanest
