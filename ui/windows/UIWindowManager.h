#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/util/Delegate.h"
#include "framework/util/Singleton.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"

namespace platform {
class Button;
class Camera;
class SceneObject;
class Transform;
}  // namespace platform

namespace tovanest {

// What a second UIWindowManager throws.
inline constexpr char kDuplicateWindowManager[] = "重复的单件UIWindowManager";

// Owns every window of the game: creates a window from the window template of the same name,
// parents it on the normal or the pop-up layer, shows and hides it in one of three modes, keeps
// the current pop-up window and the stack of pop-ups that a sub-pop-up covered, places the one
// shared modal mask under the topmost pop-up that wants it, forwards the back key to the current
// pop and drives every window once per frame. One process-wide instance, made by the application
// when the game data has arrived.
//
// A window class T is named after its template: the name of T is the class's own name (without
// namespace). Windows are unique by name; looking a window up by name is its identity.
class UIWindowManager : public Singleton<UIWindowManager, kDuplicateWindowManager> {
public:
    // A window's state. A window is "active" while Show or Showing.
    enum class UIWindowState { None = 0, Show = 1, Showing = 2, Hide = 3, Hiding = 4, Destory = 5 };
    // How a window was shown, and how it is being hidden.
    enum class WindowMode { None = 0, Pop = 1, PopSub = 2, Normal = 3 };

    class UIWindow;  // ui/windows/UIWindow.h
    // Marker of the per-class window modes of the mode registry.
    class IMode {
    public:
        virtual ~IMode() = default;
    };

    // A list of subscribers that callers add to and remove from. A hook with no subscriber is
    // skipped; a predicate hook answers with its last subscriber's answer.
    template <class Signature>
    class Hook;
    template <class R, class... Args>
    class Hook<R(Args...)> {
    public:
        using Subscriber = Delegate<R(Args...)>;
        void Add(Subscriber subscriber) {
            if (subscriber) m_subscribers.push_back(std::move(subscriber));
        }
        void Remove(const Subscriber& subscriber) {
            for (auto it = m_subscribers.end(); it != m_subscribers.begin();) {
                --it;
                if (*it == subscriber) {
                    m_subscribers.erase(it);
                    return;
                }
            }
        }
        Hook& operator+=(Subscriber subscriber) {
            Add(std::move(subscriber));
            return *this;
        }
        Hook& operator-=(const Subscriber& subscriber) {
            Remove(subscriber);
            return *this;
        }
        bool HasSubscriber() const { return !m_subscribers.empty(); }
        void Clear() { m_subscribers.clear(); }
        // Calls every subscriber in order (a copy of the list); the last answer is the result.
        // Must not be called without a subscriber when R is not void.
        R Invoke(Args... args) const {
            const auto copy = m_subscribers;
            if constexpr (std::is_void_v<R>) {
                for (const auto& s : copy) s(args...);
            } else {
                if (copy.empty()) throw std::logic_error("a predicate hook without subscriber was asked");
                for (size_t i = 0; i + 1 < copy.size(); ++i) copy[i](args...);
                return copy.back()(args...);
            }
        }

    private:
        std::vector<Subscriber> m_subscribers;
    };

    using Callback = std::function<void()>;

    // Throws std::logic_error "重复的单件UIWindowManager" when an instance exists.
    UIWindowManager();
    ~UIWindowManager();
    UIWindowManager(const UIWindowManager&) = delete;
    UIWindowManager& operator=(const UIWindowManager&) = delete;

    static inline UIWindowManager*& Instance = s_instance;
    // Played by a button click whose binding names no sound of its own.
    static std::string DefaultClickSound;

    // ---- hooks ----
    Hook<void(UIWindow*)> OnWindowStateChange;      // every show or hide transition
    Hook<bool(UIWindow*)> OnClickValidate;          // may veto a button click of a window
    Hook<bool()> OnShowWindowBackKey;               // asked before the back key reaches the current pop
    Hook<void()> OnPopWindow;                       // after Pop or PopSub started showing a new pop
    Hook<void(const std::string&)> OnClosePopWindow;  // after ClosePop, with the screen state's name
    Hook<void(UIWindow*, platform::Button*)> OnWindowEventHandle;  // after a tracked click ran

    // ---- set-up ----
    // Takes the UI rectangles "Normal" and "PopUp" under `root` as the two layers.
    void InitLayer(platform::Transform& root);
    void SetCamera(platform::Camera* camera);
    platform::Camera* Camera() const { return m_camera.get(); }
    // Takes the shared modal mask: parented on the pop-up layer at zero placement, inactive.
    void InitUIMask(platform::SceneObject& maskObj);

    // ---- names ----
    static std::string GetWindowName(const std::type_info& type);
    template <class T>
    static std::string GetWindowName() {
        return GetWindowName(typeid(T));
    }

    // ---- generic window operations ----
    // The window of that name (blank: the name of T); made from the template of that name when
    // missing. Throws "Window:" + name + "不存在!请检查资源文件!" when there is no template.
    template <class T>
    T* Create(std::string_view windowName = "");
    // A window of class T bound to an object the caller already has, under the name of T.
    template <class T>
    T* Create(platform::SceneObject& windowObject);
    // The window named after T, created when missing.
    template <class T>
    T* Get();
    // The window of that name as T, or none; never creates.
    template <class T>
    T* Get(std::string_view windowName) const;
    // The window of that name, or none. A destroyed window waiting for its removal is passed
    // over, so a window of that name can be made again at once.
    UIWindow* Get(std::string_view windowName) const;
    template <class T>
    bool HasLoad() const {
        return Get(GetWindowName<T>()) != nullptr;
    }
    // Creates a missing window (inactive), then whether it is Show or Showing.
    template <class T>
    bool IsActive();
    template <class T>
    void Destory();

    // Show and Hide act only on an inactive / active window; the callback runs when the animated
    // show or hide has finished, and is dropped when nothing happens.
    void Show(UIWindow* window, Callback callback = {});
    void ShowWithoutAnim(UIWindow* window);
    void Hide(UIWindow* window, Callback callback = {});
    void HideWithoutAnim(UIWindow* window);
    template <class T>
    void Show(Callback callback = {});
    template <class T>
    void ShowWithoutAnim();
    template <class T>
    void Hide(Callback callback = {});
    template <class T>
    void HideWithoutAnim();

    // Shows the window as the new current pop, replacing (Pop) or covering (PopSub) the old one.
    UIWindow* Pop(UIWindow* window, Callback callback = {});
    UIWindow* PopSub(UIWindow* window, Callback callback = {});
    template <class T>
    T* Pop(Callback callback = {});
    template <class T>
    T* PopSub(Callback callback = {});
    // Closes the current pop and returns to the covered one, if any.
    void ClosePop(Callback callback = {});
    void ClearWindowStack() { m_stackPopWindows.clear(); }

    UIWindow* CurrentPop() const { return m_currentPop.get(); }
    void SetCurrentPop(UIWindow* window);
    int ShouldShowWindowCount() const { return static_cast<int>(m_stackPopWindows.size()); }
    // The size of the normal layer.
    platform::Vector2 Resolution() const;
    std::vector<UIWindow*> GetUIWindows() const;
    // The covered pops from the most recently pushed to the oldest, joined with "_".
    std::string GetCurrentPopPath() const;

    // ---- mask ----
    void ShowMask(UIWindow* window);
    void PushMaskWindow(UIWindow* window);
    // The window stops wanting the mask: its entry leaves the mask stack and the mask moves under
    // the window now on top (or hides). Only that window's own entry is removed, so windows that
    // hide in another order than they showed keep the mask under the right window.
    void PopMaskWindow(UIWindow* window);
    // Removes the top entry.
    void PopMaskWindow();
    void HideMask();
    platform::Transform* Mask() const { return m_mask.get(); }
    std::vector<UIWindow*> NeedMaskWindows() const;

    // ---- hooks called by the windows ----
    void WindowEventHandle(UIWindow* window, platform::Button* button);
    // True without subscriber.
    bool WindowEventValidata(UIWindow* window);
    void WindowStateChange(UIWindow* window);

    // ---- window modes (per window class name) ----
    template <class T>
    void RegisterMode(std::shared_ptr<T> mode) {
        m_uiModes.emplace(GetWindowName<T>(), std::move(mode));
    }
    template <class T>
    void ResetMode() {
        const std::string name = GetWindowName<T>();
        if (m_uiModes.find(name) == m_uiModes.end()) m_uiModes.emplace(name, std::make_shared<T>());
    }
    template <class T>
    T* GetMode() const {
        auto it = m_uiModes.find(GetWindowName<T>());
        return it == m_uiModes.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }

    // Once per frame.
    void Update();

    platform::Transform* layerNormal() const { return m_layerNormal.get(); }
    platform::Transform* layerPopUp() const { return m_layerPopUp.get(); }

private:
    friend class UIWindow;

    static bool Blank(std::string_view name);
    // A live copy of the named template, or throws the missing-template error.
    static platform::SceneObject& InstantiateTemplate(const std::string& name);
    // Binds and keeps a new window; a failing bind rethrows, destroying the object when it was
    // made from the template here.
    UIWindow* AddWindow(std::shared_ptr<UIWindow> window, platform::SceneObject& object, const std::string& name,
                        bool madeHere);
    std::shared_ptr<UIWindow> Share(UIWindow* window) const;
    // Makes `window` the current pop over `old` (already hidden or stacked) and shows it.
    void ShowAsCurrentPop(UIWindow& window, const std::shared_ptr<UIWindow>& old, WindowMode mode, Callback callback);
    [[noreturn]] static void ThrowWrongClass(const std::string& name, const std::string& wanted);
    template <class T>
    static T* As(UIWindow* window, const std::string& name);
    // The top entry of the mask stack whose window still has its scene object; entries of
    // destroyed windows are dropped on the way.
    UIWindow* LiveMaskTop();
    // Forgets a removed window everywhere it is still referenced.
    void Forget(UIWindow* window);

    std::vector<std::shared_ptr<UIWindow>> m_windows;
    std::shared_ptr<UIWindow> m_currentPop;
    std::vector<std::shared_ptr<UIWindow>> m_stackPopWindows;  // newest last
    std::vector<std::shared_ptr<UIWindow>> m_needMaskWindows;  // newest last
    platform::Ref<platform::Transform> m_layerNormal;
    platform::Ref<platform::Transform> m_layerPopUp;
    platform::Ref<platform::Transform> m_mask;
    platform::Ref<platform::Camera> m_camera;
    bool m_pressBackKey = false;
    std::map<std::string, std::shared_ptr<IMode>> m_uiModes;
};

// The window base, as game code names it.
using UIWindow = UIWindowManager::UIWindow;

}  // namespace tovanest

#include "ui/windows/UIWindow.h"

namespace tovanest {

template <class T>
T* UIWindowManager::As(UIWindow* window, const std::string& name) {
    if (!window) return nullptr;
    T* typed = dynamic_cast<T*>(window);
    if (!typed) ThrowWrongClass(name, GetWindowName<T>());
    return typed;
}

template <class T>
T* UIWindowManager::Create(std::string_view windowName) {
    std::string name = Blank(windowName) ? GetWindowName<T>() : std::string(windowName);
    if (UIWindow* existing = Get(name)) return As<T>(existing, name);
    platform::SceneObject& object = InstantiateTemplate(name);
    return static_cast<T*>(AddWindow(std::make_shared<T>(), object, name, true));
}

template <class T>
T* UIWindowManager::Create(platform::SceneObject& windowObject) {
    const std::string name = GetWindowName<T>();
    if (UIWindow* existing = Get(name)) return As<T>(existing, name);
    return static_cast<T*>(AddWindow(std::make_shared<T>(), windowObject, name, false));
}

template <class T>
T* UIWindowManager::Get() {
    const std::string name = GetWindowName<T>();
    if (UIWindow* existing = Get(name)) return As<T>(existing, name);
    return Create<T>(name);
}

template <class T>
T* UIWindowManager::Get(std::string_view windowName) const {
    return dynamic_cast<T*>(Get(windowName));
}

template <class T>
bool UIWindowManager::IsActive() {
    return Get<T>()->Activite();
}

template <class T>
void UIWindowManager::Destory() {
    Get<T>()->DestoryWindow();
}

template <class T>
void UIWindowManager::Show(Callback callback) {
    Show(Get<T>(), std::move(callback));
}
template <class T>
void UIWindowManager::ShowWithoutAnim() {
    ShowWithoutAnim(Get<T>());
}
template <class T>
void UIWindowManager::Hide(Callback callback) {
    Hide(Get<T>(), std::move(callback));
}
template <class T>
void UIWindowManager::HideWithoutAnim() {
    HideWithoutAnim(Get<T>());
}
template <class T>
T* UIWindowManager::Pop(Callback callback) {
    T* window = Create<T>();
    Pop(static_cast<UIWindow*>(window), std::move(callback));
    return window;
}
template <class T>
T* UIWindowManager::PopSub(Callback callback) {
    T* window = Create<T>();
    PopSub(static_cast<UIWindow*>(window), std::move(callback));
    return window;
}

}  // namespace tovanest
