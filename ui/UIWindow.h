#pragma once

#include <functional>
#include <string>

namespace tovanest {

class UIWindowManager;

// The base of every window. A window class is named after its template and exists once per name.
//
// This first form has a name, a state and the mode it was shown in; showing and hiding take
// effect at once (no template object, animation or hooks yet).
class UIWindow {
public:
    enum class UIWindowState { None = 0, Show = 1, Showing = 2, Hide = 3, Hiding = 4, Destory = 5 };
    enum class WindowMode { None = 0, Pop = 1, PopSub = 2, Normal = 3 };

    virtual ~UIWindow() = default;

    const std::string& Name() const { return m_name; }
    UIWindowState GetState() const { return m_state; }
    // Shown or being shown.
    bool IsActive() const { return m_state == UIWindowState::Show || m_state == UIWindowState::Showing; }
    WindowMode ShowMode = WindowMode::None;
    WindowMode HideMode = WindowMode::None;

    // Destroys the window: the manager forgets it.
    void DestoryWindow();

protected:
    virtual void OnCreate() {}
    virtual void OnDestroy() {}

private:
    friend class UIWindowManager;
    void ShowNow(std::function<void()> callback);
    void HideNow(std::function<void()> callback);

    std::string m_name;
    UIWindowState m_state = UIWindowState::None;
    UIWindowManager* m_manager = nullptr;  // not owned; the manager owns its windows
};

}  // namespace tovanest
