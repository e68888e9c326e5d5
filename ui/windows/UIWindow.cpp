/*
 * Runs a window through its states. Bind attaches it to a scene object and hooks the animation's
 * end events; Show and Hide then set a transitional state, call the hooks and start a play, and
 * OnPlayOver completes the transition when that play ends. The manager is told at the start and
 * the end of a transition. Button, toggle and text handlers consult the same lock flag that these
 * transitions set and clear, and hold the window weakly so that a late event cannot reach a dead
 * one. Exceptions from hooks inside Show, Hide and Update are logged instead of passed on.
 */
#include "ui/windows/UIWindow.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "ui/windows/UIWindowAnimation.h"

namespace tovanest {

namespace {

constexpr std::string_view kWindowTag = "UIWindow";
constexpr std::string_view kGuardTag = "UIWindowManager";
// Frame times are floats; a click exactly the debounce interval after the last one must pass.
constexpr float kClickTimeTolerance = 1e-4f;

// An empty string counts as blank too. The cast is needed because isspace is undefined for
// negative char values.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

const char* ModeName(UIWindowManager::WindowMode mode) {
    switch (mode) {
        case UIWindowManager::WindowMode::None: return "None";
        case UIWindowManager::WindowMode::Pop: return "Pop";
        case UIWindowManager::WindowMode::PopSub: return "PopSub";
        case UIWindowManager::WindowMode::Normal: return "Normal";
    }
    return "None";
}

// Runs a one-shot callback held in a field. The field is cleared before the callback runs, so a
// callback that fails is not run again by a later show or hide; one it stores meanwhile stays.
void RunOnce(std::function<void()>& field) {
    if (!field) return;
    std::function<void()> callback = std::move(field);
    field = nullptr;
    callback();
}

}  // namespace

UIWindowManager::UIWindow::~UIWindow() = default;

float UIWindow::Now() { return platform::Time::time(); }

// Held weakly, so the link does not keep the earlier window alive; PopFrom gives null once that
// window is gone.
void UIWindow::SetPopFrom(UIWindow* window) {
    if (!window) {
        m_popFrom.reset();
        return;
    }
    m_popFrom = window->weak_from_this();
}

// Both times are set in OnPlayOver, so shows and hides without animation do not move them. With a
// show finished at 10 and a hide finished at 14, the hidden window answers 4.
float UIWindow::ActiveDuration() const {
    return Activite() ? Now() - m_startActiveTime : m_endActiveTime - m_startActiveTime;
}

bool UIWindow::IsTestMode() const {
    const UIWindowAnimation* animation = m_windowAnimation.get();
    return animation && animation->IsTestMode;
}

// A window without an animation component counts as not on the pop-up layer and so gets no mask.
bool UIWindow::OnPopUpLayer() const {
    const UIWindowAnimation* animation = m_windowAnimation.get();
    return animation && animation->layerType == UIWindowAnimation::LayerType::PopUp;
}

void UIWindow::GuardLog(const std::exception& error) const {
    GameDebug::LogError(kGuardTag, m_name + error.what());
}

// ---- life ----

void UIWindow::Bind(platform::SceneObject& windowObject, std::string windowName, platform::Camera* camera) {
    uiCamera = camera;
    transform = &windowObject.transform();
    windowObject.setActive(true);
    m_name = std::move(windowName);
    Id = windowObject.instanceId();

    UIWindowAnimation* animation = windowObject.getComponent<UIWindowAnimation>();
    // Thrown before OnCreate and before any event is hooked, so a template without the component
    // never reaches the window class's own code.
    if (!animation) throw std::logic_error("Please Add script UIWindowAnimation!");
    m_windowAnimation = animation;

    if (UIWindowManager* manager = UIWindowManager::Instance) {
        platform::Transform* layer = animation->layerType == UIWindowAnimation::LayerType::Normal
                                         ? manager->layerNormal()
                                         : manager->layerPopUp();
        if (layer) windowObject.transform().setParent(layer, false);
    }
    // Deactivated before OnCreate, so the hook sets up its controls on an inactive object; Show
    // activates it later.
    windowObject.setActive(false);
    OnCreate();

    animation->BindWindow();
    // The animation's callbacks hold a weak handle, so an end event that arrives after the window
    // is gone does nothing.
    std::weak_ptr<UIWindow> weak = weak_from_this();
    UIWindow* raw = this;
    // A window not owned through a shared handle (never the manager's) is called directly.
    auto resolve = [weak, raw, owned = !weak.expired()]() -> std::shared_ptr<UIWindow> {
        // Aliasing an empty pointer gives a handle that owns nothing but still tests as true, so
        // both callbacks can treat the two cases alike and nothing is deleted when it goes.
        if (!owned) return std::shared_ptr<UIWindow>(std::shared_ptr<UIWindow>{}, raw);
        return weak.lock();
    };
    animation->OnWindowPlayOver += Delegate<void()>::Keyed(this, "OnPlayOver", [resolve] {
        if (std::shared_ptr<UIWindow> window = resolve()) window->OnPlayOver();
    });
    animation->OnAllComplete([resolve] {
        if (std::shared_ptr<UIWindow> window = resolve()) window->OnWindowAnimationOver();
    });
    // Controls bound in OnCreate therefore stay dead until a show has finished.
    LockEvent();
}

void UIWindow::Show(Callback callback) {
    // Stored before the state check in Show. On a window already shown, the callback stays pending
    // until a later animated show ends; on one still showing, it runs when that show ends. It
    // replaces one still pending.
    m_showCallback = std::move(callback);
    Show(true);
}

void UIWindow::Show(bool withAnim) {
    if (State == UIWindowState::Show || State == UIWindowState::Showing || State == UIWindowState::Destory) return;
    try {
        UIWindowManager* manager = UIWindowManager::Instance;
        platform::Transform* root = transform.get();
        if (root) root->setAsLastSibling();
        // Hide pops the mask under the same condition, so ShowMask has to give the same answer for
        // a show and its hide to keep pushes and pops paired.
        if (manager && OnPopUpLayer() && ShowMask()) manager->PushMaskWindow(this);
        if (State == UIWindowState::Hiding) {
            // The unfinished hide is completed first; its callback stays pending.
            OnPreHide();
            OnHideOver();
            ShowMode = WindowMode::None;
        }
        // Set before the hook, the manager's notice and the play, because OnPlayOver chooses its
        // branch by State.
        State = UIWindowState::Showing;
        OnPreShow();
        if (manager) manager->WindowStateChange(this);
        LockEvent();
        // Activated only after OnPreShow, so the hook can fill in the content before the object
        // becomes active.
        if (root) root->gameObject().setActive(true);
        if (withAnim) {
            if (UIWindowAnimation* animation = m_windowAnimation.get()) {
                animation->Play(UIWindowAnimationType::Show);
            } else {
                // With no animation to report an end, the end is reported at once, so the count,
                // the callback and the hooks still follow the animated path.
                OnPlayOver();
            }
        } else {
            // This path bypasses OnPlayOver: ShowCount and the start time stay as they were, no
            // idle animation starts, and a pending show callback waits for the next animated show.
            UnLockEvent();
            State = UIWindowState::Show;
            OnShowOver();
            if (manager) manager->WindowStateChange(this);
        }
    } catch (const std::exception& error) {
        // A failing hook ends the show at that step; the steps after it are not run.
        GuardLog(error);
    }
}

void UIWindow::Hide(Callback callback) {
    m_hideCallback = std::move(callback);
    Hide(true);
}

void UIWindow::Hide(bool withAnim) {
    // Checked ahead of the state test and outside the try block, so a mismatch reaches the caller.
    // A window shown as Normal needs HideMode Normal, even None fails; one shown as Pop or PopSub
    // fails only with Normal; a ShowMode of None passes with any hide mode.
    const bool shownNormal = ShowMode == WindowMode::Normal;
    const bool shownAsPop = ShowMode == WindowMode::Pop || ShowMode == WindowMode::PopSub;
    if ((shownNormal && HideMode != WindowMode::Normal) || (shownAsPop && HideMode == WindowMode::Normal)) {
        throw std::logic_error(m_name + " 的显示和隐藏不匹配 ShowMode:" + ModeName(ShowMode) +
                               " HideMode:" + ModeName(HideMode) +
                               (shownNormal ? " 应调用App.Instance.CurentState.UI.Hide"
                                            : " 应调用App.Instance.CurentState.UI.ClosePop"));
    }
    if (State == UIWindowState::Hide || State == UIWindowState::Hiding || State == UIWindowState::Destory) return;
    try {
        UIWindowManager* manager = UIWindowManager::Instance;
        if (manager && OnPopUpLayer() && ShowMask()) manager->PopMaskWindow(this);
        if (State == UIWindowState::Showing) {
            // The unfinished show is completed first; its callback stays pending.
            OnPreShow();
            OnShowOver();
        }
        State = UIWindowState::Hiding;
        OnPreHide();
        if (manager) manager->WindowStateChange(this);
        // Stays locked past the end of the hide; the unlock comes when a later show finishes.
        LockEvent();
        if (withAnim) {
            if (UIWindowAnimation* animation = m_windowAnimation.get()) {
                animation->Play(UIWindowAnimationType::Hide);
            } else {
                OnPlayOver();
            }
        } else {
            // As with a show without animation, OnPlayOver is bypassed: the hide callback stays
            // pending, and the end time and the PopFrom link are kept.
            State = UIWindowState::Hide;
            OnHideOver();
            ShowMode = WindowMode::None;
            if (manager) manager->WindowStateChange(this);
        }
    } catch (const std::exception& error) {
        GuardLog(error);
    }
}

// One event serves the show, hide and idle plays, and State tells which of them has ended. An end
// that arrives in any other state, such as after DestoryWindow, is ignored.
void UIWindow::OnPlayOver() {
    UIWindowManager* manager = UIWindowManager::Instance;
    switch (State) {
        case UIWindowState::Showing:
            ++ShowCount;
            m_startActiveTime = Now();
            UnLockEvent();
            // Unlocked and in its final state before the callback runs, so the callback sees a
            // finished show and may start a hide.
            State = UIWindowState::Show;
            // Started ahead of the callback, so that the idle play is not started over a hide
            // animation the callback sets off.
            if (UIWindowAnimation* animation = m_windowAnimation.get()) animation->Play(UIWindowAnimationType::Idle);
            RunOnce(m_showCallback);
            OnShowOver();
            if (manager) manager->WindowStateChange(this);
            break;
        case UIWindowState::Hiding:
            State = UIWindowState::Hide;
            m_endActiveTime = Now();
            RunOnce(m_hideCallback);
            OnHideOver();
            // Cleared after the callback and OnHideOver, so both can still read how the window was
            // shown.
            ShowMode = WindowMode::None;
            if (manager) manager->WindowStateChange(this);
            // Dropped last, so the callback, the hook and the manager can still follow PopFrom to
            // the window this one came from.
            m_popFrom.reset();
            break;
        case UIWindowState::Show:
            OnIdleOver();
            break;
        default:
            break;
    }
}

// Calls a hook only while the transition is still open, and leaves State alone; finishing the
// transition is OnPlayOver's work.
void UIWindow::OnWindowAnimationOver() {
    if (State == UIWindowState::Hiding) {
        OnWindowHideOver();
    } else if (State == UIWindowState::Showing) {
        OnWindowShowOver();
    }
}

void UIWindow::TriggerBackKey() {
    // The lock is tested before the virtual call, so an override of OnBackKey reached this way
    // need not test it again.
    if (!m_lockEvent) OnBackKey();
}

void UIWindow::OnBackKey() {
    if (m_lockEvent) return;
    Log("Please overide OnBackKey() in " + m_name + " and delete the code <color=red>base.OnBackKey()</color>");
}

void UIWindow::Update() {
    try {
        if (Activite()) OnUpdate();
    } catch (const std::exception& error) {
        GuardLog(error);
    }
    // Outside the try block, so a failing OnUpdate cannot keep a destroyed window's object alive.
    // Waiting for this step lets the code that called DestoryWindow finish while the object still
    // exists.
    if (State == UIWindowState::Destory) {
        if (platform::Transform* root = transform.get()) platform::destroy(root->gameObject());
    }
}

void UIWindow::DestoryWindow() {
    State = UIWindowState::Destory;
    if (platform::Transform* root = transform.get()) root->gameObject().setActive(false);
    // The scene object is inactive but still present here, so the hook can reach its children.
    OnDestroy();
}

// ---- input binding ----

void UIWindow::AddClickEvent(platform::Button* bt, std::function<void()> clickFunction, bool track, std::string sound) {
    // Callers can pass a lookup result straight in; a missing button costs a log entry and nothing
    // else.
    if (!bt) {
        LogError("try append click event with null object!");
        return;
    }
    std::weak_ptr<UIWindow> weak = weak_from_this();
    const bool owned = !weak.expired();
    UIWindow* raw = this;
    platform::Ref<platform::Button> button(bt);
    bt->onClick().add([weak, owned, raw, button, clickFunction = std::move(clickFunction), track, sound] {
        // Keeps an owned window alive until the handler returns, even if the handler makes the
        // manager drop it.
        std::shared_ptr<UIWindow> keep = weak.lock();
        if (owned && !keep) return;
        UIWindow& window = *raw;
        if (window.m_lockEvent) return;
        const float now = Now();
        // The limit works out at 0.2999 s: after a click accepted at 10.0, one at 10.2 is ignored
        // and one at 10.3 passes.
        if (now - window.m_fastClickTime < kFastClickInterval - kClickTimeTolerance) return;
        UIWindowManager* manager = UIWindowManager::Instance;
        if (manager && !manager->WindowEventValidata(&window)) return;
        // A blank sound falls back to the default, and if that is blank as well the click is
        // silent.
        const std::string& clip = IsBlank(sound) ? UIWindowManager::DefaultClickSound : sound;
        if (!IsBlank(clip)) GameAudioManager::PlaySound(clip);
        // Recorded only once the application has let the click through, so a vetoed click does not
        // start a new debounce interval.
        window.m_fastClickTime = now;
        // Copied before the handler runs, because the handler may destroy the button and the error
        // text still needs its name.
        const std::string objectName = button ? button->gameObject().name() : std::string();
        auto failure = [&](std::string_view what, const std::exception& error) {
            window.LogError(std::string(what) + objectName + " ShowCount:" + std::to_string(window.ShowCount) +
                            " PopPath:" + (manager ? manager->GetCurrentPopPath() : std::string()) +
                            " ErrorMsg:" + error.what());
        };
        try {
            if (clickFunction) clickFunction();
        } catch (const std::exception& error) {
            failure("Click Event Error: EventObj:", error);
        }
        // Tracking follows even when the handler failed, and has its own guard so that its errors
        // are logged under a different heading.
        if (track && manager && manager->OnWindowEventHandle.HasSubscriber()) {
            try {
                manager->WindowEventHandle(&window, button.get());
            } catch (const std::exception& error) {
                failure("Click Track Error: EventObj:", error);
            }
        }
    });
}

void UIWindow::AddClickEvent(std::string_view buttonName, std::function<void()> clickFunction, bool track) {
    platform::Button* bt = Find<platform::Button>(buttonName);
    // Also reached when the object exists but has no Button; if the name itself is missing, the
    // lookup has already logged that.
    if (!bt) {
        LogError("Transform:" + std::string(buttonName) + " not found UIButton script!");
        return;
    }
    AddClickEvent(bt, std::move(clickFunction), track);
}

void UIWindow::AddClickEvent(platform::SceneObject* obj, std::function<void(platform::PointerEventData&)> action) {
    // Goes through an event trigger, so the lock, debounce, click sound, veto and tracking of
    // button clicks do not apply to this overload.
    AddTriggersListener(obj, platform::EventTriggerType::PointerClick, std::move(action));
}

void UIWindow::AddTriggersListener(platform::SceneObject* obj, platform::EventTriggerType eventID,
                                   std::function<void(platform::PointerEventData&)> action) {
    if (!obj) {
        LogError("try append click event with null object!");
        return;
    }
    platform::EventTrigger* trigger = obj->getComponent<platform::EventTrigger>();
    // An existing trigger is reused, so several listeners on one object share a single component.
    if (!trigger) trigger = &obj->addComponent<platform::EventTrigger>();
    trigger->add(eventID, std::move(action));
}

void UIWindow::AddToggleEvent(platform::Toggle* toggle, std::function<void(bool)> clickFunction) {
    if (!toggle) {
        LogError("try append click event with null object!");
        return;
    }
    std::weak_ptr<UIWindow> weak = weak_from_this();
    const bool owned = !weak.expired();
    UIWindow* raw = this;
    platform::Ref<platform::SceneObject> control(&toggle->gameObject());
    toggle->onValueChanged().add([weak, owned, raw, control, clickFunction = std::move(clickFunction)](bool value) {
        std::shared_ptr<UIWindow> keep = weak.lock();
        // Changes made while input is locked are dropped, not replayed after the unlock. Unlike
        // clicks, toggles have no debounce, sound or veto.
        if ((owned && !keep) || raw->m_lockEvent || !clickFunction) return;
        try {
            clickFunction(value);
        } catch (const std::exception& error) {
            raw->LogError("Click Event Error: EventObj:" + (control ? control->name() : std::string()) +
                          " ShowCount:" + std::to_string(raw->ShowCount) + " PopPath:" +
                          (UIWindowManager::Instance ? UIWindowManager::Instance->GetCurrentPopPath() : std::string()) +
                          " ErrorMsg:" + error.what());
        }
    });
}

void UIWindow::AddInputEvent(platform::InputField* input, std::function<void(const std::string&)> clickFunction) {
    if (!input) {
        LogError("try append click event with null object!");
        return;
    }
    std::weak_ptr<UIWindow> weak = weak_from_this();
    const bool owned = !weak.expired();
    UIWindow* raw = this;
    platform::Ref<platform::SceneObject> control(&input->gameObject());
    input->onValueChanged().add(
        [weak, owned, raw, control, clickFunction = std::move(clickFunction)](const std::string& text) {
            std::shared_ptr<UIWindow> keep = weak.lock();
            // The same lock rule as for toggles: text typed during a transition does not reach the
            // handler, which next sees the text at a later change.
            if ((owned && !keep) || raw->m_lockEvent || !clickFunction) return;
            try {
                clickFunction(text);
            } catch (const std::exception& error) {
                raw->LogError("Click Event Error: EventObj:" + (control ? control->name() : std::string()) +
                              " ShowCount:" + std::to_string(raw->ShowCount) + " PopPath:" +
                              (UIWindowManager::Instance ? UIWindowManager::Instance->GetCurrentPopPath()
                                                         : std::string()) +
                              " ErrorMsg:" + error.what());
            }
        });
}

// ---- child lookup ----

platform::Transform* UIWindow::Find(std::string_view name, platform::Transform* trans) {
    if (!trans) return nullptr;
    if (trans->gameObject().name() == name) return trans;
    // Depth first, so with duplicate names a match deep inside an earlier child wins over a later
    // direct child.
    for (size_t i = 0; i < trans->childCount(); ++i) {
        platform::Transform& child = trans->getChild(i);
        if (child.gameObject().name() == name) return &child;
        platform::Transform* found = Find(name, &child);
        if (found && found->gameObject().name() == name) return found;
    }
    return nullptr;
}

platform::Transform* UIWindow::FindLogged(std::string_view name) {
    platform::Transform* root = transform.get();
    // A window not yet bound, or whose object is gone, gives null without a log line; only a
    // missing name is logged.
    if (!root) return nullptr;
    platform::Transform* found = Find(name, root);
    if (!found) LogError("cloud not found " + std::string(name));
    return found;
}

platform::Transform* UIWindow::PathTarget(std::string_view transName) const {
    platform::Transform* root = transform.get();
    if (!root) return nullptr;
    // A blank name means the root itself. Other names go to the transform's own find, not to the
    // recursive search above, and a miss is not logged.
    if (IsBlank(transName)) return root;
    return root->find(transName);
}

UIWindow* UIWindow::GetParent(UIWindow* current, UIWindow* target) {
    if (!current || !target) return current;
    std::vector<UIWindow*> passed{current};
    UIWindow* at = current;
    // If C was popped from B and B from A, target A gives A, while a target not on the chain also
    // gives A, its last window. Callers therefore have to compare the result's name with the
    // target's, as IsPopFrom does.
    while (UIWindow* from = at->PopFrom()) {
        at = from;
        if (at->Name() == target->Name()) break;
        // A chain that loops (a pop popped again while it was hidden) ends where it comes back.
        if (std::find(passed.begin(), passed.end(), at) != passed.end()) break;
        passed.push_back(at);
    }
    return at;
}

// ---- logging ----

void UIWindow::Log(std::string_view msg) const { GameDebug::Log(kWindowTag, "[" + m_name + "] " + std::string(msg)); }

void UIWindow::LogError(std::string_view msg) const {
    GameDebug::LogError(kWindowTag, "[" + m_name + "] " + std::string(msg));
}

void UIWindow::LogError(const std::exception& error) const { LogError(std::string_view(error.what())); }

}  // namespace tovanest
