/*
 * Maps window classes to named instances: the templates turn T into a name, look that name up, and
 * cast the result back to T. Creation happens at most once per name, and the manager owns the
 * result until the window is destroyed. Pops are tracked apart from ownership, through plain
 * pointers into the same windows.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "ui/UIWindow.h"

namespace tovanest {

// Creates, shows, stacks and hides the windows. T is a window class; the name of T is the
// class's own name (without namespace).
//
// This first form keeps windows by name with their pop stack; windows show and hide at once.
class UIWindowManager {
public:
    using Callback = std::function<void()>;

    UIWindowManager();
    ~UIWindowManager();
    UIWindowManager(const UIWindowManager&) = delete;
    UIWindowManager& operator=(const UIWindowManager&) = delete;

    static UIWindowManager* Instance;

    static std::string GetWindowName(const std::type_info& type);
    template <class T>
    static std::string GetWindowName() {
        return GetWindowName(typeid(T));
    }

    template <class T>
    T* Create(std::string_view windowName = "") {
        std::string name = Blank(windowName) ? GetWindowName<T>() : std::string(windowName);
        // A name already taken returns the existing window, or null when that window is not a T.
        if (UIWindow* existing = Get(name)) return dynamic_cast<T*>(existing);
        return static_cast<T*>(Adopt(std::make_unique<T>(), std::move(name)));
    }
    template <class T>
    T* Get() {
        // Creates the window on first use, unlike the overload taking a name, which returns null
        // when nothing is found.
        if (UIWindow* existing = Get(GetWindowName<T>())) return dynamic_cast<T*>(existing);
        return Create<T>();
    }
    template <class T>
    T* Get(std::string_view windowName) {
        return dynamic_cast<T*>(Get(windowName));
    }
    UIWindow* Get(std::string_view windowName) const;
    template <class T>
    bool HasLoad() const {
        return Get(GetWindowName<T>()) != nullptr;
    }
    template <class T>
    bool IsActive() {
        // Asking creates a missing window; HasLoad only looks.
        return Get<T>()->IsActive();
    }
    template <class T>
    void Destory() {
        Get<T>()->DestoryWindow();
    }

    void Show(UIWindow* window, Callback callback = {});
    void ShowWithoutAnim(UIWindow* window);
    void Hide(UIWindow* window, Callback callback = {});
    void HideWithoutAnim(UIWindow* window);
    UIWindow* Pop(UIWindow* window, Callback callback = {});
    UIWindow* PopSub(UIWindow* window, Callback callback = {});
    void ClosePop(Callback callback = {});
    // Covered windows are only forgotten as pops, neither hidden nor destroyed, and the current
    // pop stays.
    void ClearWindowStack() { m_stackPopWindows.clear(); }
    UIWindow* CurrentPop() const { return m_currentPop; }

    void Update() {}

private:
    friend class UIWindow;
    static bool Blank(std::string_view name);
    UIWindow* Adopt(std::unique_ptr<UIWindow> window, std::string name);
    void Forget(UIWindow& window);

    // Held by unique_ptr so that window addresses stay put when the vector grows.
    std::vector<std::unique_ptr<UIWindow>> m_windows;
    std::vector<UIWindow*> m_stackPopWindows;  // covered pops, newest last
    UIWindow* m_currentPop = nullptr;
};

}  // namespace tovanest
