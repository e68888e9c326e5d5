#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/PointerEventData.h"
#include "ui/windows/UIWindowManager.h"

namespace platform {
class Button;
class Camera;
class InputField;
class Toggle;
}  // namespace platform

namespace tovanest {

class UIWindowAnimation;

// The base of every screen and pop-up. A window is a plain object bound to one scene object made
// from the window template of the same name; the base runs its life: binding, show and hide with
// and without animation, the state machine, input locking while animations run, click binding
// with a 0.3 s debounce and the application's veto, child lookup, and the hooks each window class
// fills in. The template root's UIWindowAnimation plays the show, hide and idle animations and
// reports their end.
//
// Input (clicks, toggles, text input, the back key) is locked from binding until the first
// animated show has finished, during every show, and from the start of every hide until the
// next show has finished.
class UIWindowManager::UIWindow : public std::enable_shared_from_this<UIWindowManager::UIWindow> {
public:
    using Callback = std::function<void()>;
    // Clicks of one window closer than this to its last accepted click are ignored.
    static constexpr float kFastClickInterval = 0.3f;

    UIWindow() = default;
    virtual ~UIWindow();
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    // ---- fields ----
    platform::Ref<platform::Transform> transform;  // the root of the window's scene object
    UIWindowState State = UIWindowState::None;
    WindowMode ShowMode = WindowMode::None;  // back to None whenever a hide finishes
    WindowMode HideMode = WindowMode::None;  // never reset
    int ShowCount = 0;                       // animated shows that have finished
    int Id = 0;                              // instance id of the window's scene object
    platform::Ref<platform::Camera> uiCamera;
    float m_startActiveTime = 0;  // frame clock: end of the last animated show
    float m_endActiveTime = 0;    // frame clock: end of the last animated hide
    float m_fastClickTime = 0;    // frame clock: the last accepted click
    bool m_lockEvent = false;
    platform::Ref<UIWindowAnimation> m_windowAnimation;
    Callback m_showCallback;  // one-shot: the next animated show's end
    Callback m_hideCallback;  // one-shot: the next animated hide's end

    const std::string& Name() const { return m_name; }
    UIWindowState GetState() const { return State; }
    // The window that was the current pop when this one was popped; none once an animated hide
    // of this window has finished.
    UIWindow* PopFrom() const { return m_popFrom.lock().get(); }
    void SetPopFrom(UIWindow* window);

    // Show or Showing.
    bool Activite() const { return State == UIWindowState::Show || State == UIWindowState::Showing; }
    bool IsActive() const { return Activite(); }
    // While active: time since the last animated show finished; else the last active span.
    float ActiveDuration() const;
    bool IsTestMode() const;
    bool IsEventLocked() const { return m_lockEvent; }

    // ---- life ----
    // Binds the window to its scene object (called once by the manager's Create). Throws
    // "Please Add script UIWindowAnimation!" when the root has no window animation.
    void Bind(platform::SceneObject& windowObject, std::string windowName, platform::Camera* camera);
    void Show(bool withAnim = true);
    void Show(Callback callback);
    // Throws when the hide mode does not fit the show mode (a pop closed with Hide, a shown
    // window closed with ClosePop); nothing changes then.
    void Hide(bool withAnim = true);
    void Hide(Callback callback);
    void SetShowMode(WindowMode mode) { ShowMode = mode; }
    void SetHideMode(WindowMode mode) { HideMode = mode; }
    void LockEvent() { m_lockEvent = true; }
    void UnLockEvent() { m_lockEvent = false; }
    void TriggerBackKey();
    // The manager's per-frame step for this window.
    void Update();
    // State Destory, object deactivated, OnDestroy; the manager destroys the object and drops
    // the window at its next update.
    void DestoryWindow();

    // ---- input binding ----
    // Binds a click handler: ignored while locked, within 0.3 s of the last accepted click of
    // this window and when the application vetoes it; plays `sound` (blank: the default click
    // sound); a failing handler is logged.
    void AddClickEvent(platform::Button* bt, std::function<void()> clickFunction, bool track = true,
                       std::string sound = "");
    void AddClickEvent(std::string_view buttonName, std::function<void()> clickFunction, bool track = true);
    void AddClickEvent(platform::SceneObject* obj, std::function<void(platform::PointerEventData&)> action);
    void AddTriggersListener(platform::SceneObject* obj, platform::EventTriggerType eventID,
                             std::function<void(platform::PointerEventData&)> action);
    void AddToggleEvent(platform::Toggle* toggle, std::function<void(bool)> clickFunction);
    void AddInputEvent(platform::InputField* input, std::function<void(const std::string&)> clickFunction);

    // ---- child lookup ----
    // Pre-order search of `trans`'s subtree (itself first) for an object named `name`.
    static platform::Transform* Find(std::string_view name, platform::Transform* trans);
    // Component T of the first descendant (root included) named `name`; logs when no object
    // bears the name.
    template <class T>
    T* Find(std::string_view name) {
        return GetChildComponent<T>(name);
    }
    template <class T>
    T* GetChildComponent(std::string_view name) {
        platform::Transform* found = FindLogged(name);
        return found ? found->gameObject().template getComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildComponent(std::string_view name, platform::Transform* trans) {
        platform::Transform* found = Find(name, trans);
        return found ? found->gameObject().template getComponent<T>() : nullptr;
    }
    // Every T on the object at `transName` below the root (the root for a blank name) and its
    // active descendants.
    template <class T>
    std::vector<T*> FindAll(std::string_view transName = "") {
        platform::Transform* at = PathTarget(transName);
        return at ? at->gameObject().template getComponentsInChildren<T>() : std::vector<T*>{};
    }
    template <class T>
    std::vector<T*> GetChildComponents() {
        return FindAll<T>();
    }
    template <class T>
    std::vector<T*> GetChildComponents(std::string_view transName) {
        return FindAll<T>(transName);
    }

    // Whether the window of class T exists and lies on this window's PopFrom chain.
    template <class T>
    bool IsPopFrom() {
        UIWindowManager* manager = UIWindowManager::Instance;
        UIWindow* target = manager ? manager->Get(UIWindowManager::GetWindowName<T>()) : nullptr;
        if (!target) return false;
        UIWindow* reached = GetParent(this, target);
        return reached && reached->Name() == target->Name();
    }
    // Walks PopFrom from `current` until a window named as `target`; the window where the walk
    // stopped. A chain that comes back to a window already passed ends there.
    static UIWindow* GetParent(UIWindow* current, UIWindow* target);

    void Log(std::string_view msg) const;
    void LogError(std::string_view msg) const;
    void LogError(const std::exception& error) const;

protected:
    virtual void OnCreate() {}
    virtual void OnPreShow() {}
    virtual void OnShowOver() {}
    virtual void OnPreHide() {}
    virtual void OnHideOver() {}
    virtual void OnIdleOver() {}
    virtual void OnWindowHideOver() {}
    virtual void OnWindowShowOver() {}
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}
    // Base: a reminder to override it (unless locked).
    virtual void OnBackKey();

public:
    // Whether a pop-up-layer window wants the shared mask under it.
    virtual bool ShowMask() { return true; }

private:
    friend class UIWindowManager;

    // The end of a play of the window animation.
    void OnPlayOver();
    // The root's own animation has ended.
    void OnWindowAnimationOver();
    bool OnPopUpLayer() const;
    platform::Transform* FindLogged(std::string_view name);
    platform::Transform* PathTarget(std::string_view transName) const;
    void GuardLog(const std::exception& error) const;
    static float Now();

    std::string m_name;
    std::weak_ptr<UIWindow> m_popFrom;
};

}  // namespace tovanest
