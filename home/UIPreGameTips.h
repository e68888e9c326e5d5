#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Text;
class Transform;
}  // namespace platform

namespace tovanest {

// The message box that works before the window system and the content bundles exist (a failed
// content download during start-up). Its template "Prefab/UIPreGameTips" comes with the app's
// built-in resources; the box is placed under the scene object "PopUp" without the window
// manager (no back key, no window stack, no mask). It has the window box's builder:
//
//     UIPreGameTips::Instance().SetTitle(t).SetTips(text).SetCenterButton(ok).ShowMessage();
//
// A left or right press hides the box, then runs that button's action once; a centre press
// hides it, runs the centre action once and then every callback added, in the order added. The
// home screen unloads the box once the window system takes over. Without "PopUp" or the template
// (logged) the box keeps what it was asked to show and its presses still work.
class UIPreGameTips {
public:
    using Action = std::function<void()>;

    // Built on first use (and again after Unload).
    static UIPreGameTips& Instance();
    // True once the box has been unloaded in favour of the window system; false again when a
    // new box is built.
    static bool Unloaded;
    // Unloaded becomes true, the box object is destroyed and the singleton emptied.
    static void Unload();
    // Back to no box and not unloaded (tests).
    static void Reset();

    ~UIPreGameTips();
    UIPreGameTips(const UIPreGameTips&) = delete;
    UIPreGameTips& operator=(const UIPreGameTips&) = delete;

    bool IsShowing() const { return m_isShowing; }
    // Empty: the localised "UI_Message". A label is written only when its text changes.
    UIPreGameTips& SetTitle(const std::string& title = "");
    UIPreGameTips& SetTips(const std::string& tips);
    // Shows the left button and hides the centre one; an empty or blank label: the localised
    // "UI_Btn_Cancel".
    UIPreGameTips& SetLeftButton(Action action, const std::string& text = "");
    // Shows the right button and hides the centre one; an empty label: the localised
    // "UI_Btn_OK" (a blank one stays as it is).
    UIPreGameTips& SetRightButton(Action action, const std::string& text = "");
    // Shows only the centre button; an empty label: the localised "UI_Btn_OK".
    UIPreGameTips& SetCenterButton(Action action, const std::string& text = "");
    UIPreGameTips& SetNoButton();
    // Run after the centre action, unless the key is there already (the first one stays).
    UIPreGameTips& AddCallback(const std::string& key, Action action);
    // Shows the box above its siblings under "PopUp".
    void ShowMessage();
    void Show() { ShowMessage(); }
    void Hide();

    // The three presses (the buttons call them; ignored while the box is hidden).
    void ClickLeft();
    void ClickRight();
    void ClickCenter();

    // What the box shows, also without its template.
    const std::string& Title() const { return m_title; }
    const std::string& Tips() const { return m_tips; }
    const std::string& CenterText() const { return m_centerText; }
    // How many times the box was shown.
    int ShowCount() const { return m_showCount; }

    // ---- parts of the template ----
    platform::Ref<platform::Transform> transform;
    platform::Ref<platform::Transform> parent;
    platform::Ref<platform::Text> textTitle;
    platform::Ref<platform::Text> textTips;
    platform::Ref<platform::Button> buttonLeft;
    platform::Ref<platform::Button> buttonRight;
    platform::Ref<platform::Button> buttonCenter;
    platform::Ref<platform::Text> textButtonLeft;
    platform::Ref<platform::Text> textButtonRight;
    platform::Ref<platform::Text> textButtonCenter;

    Action onLeftClick;
    Action onRightClick;
    Action onCenterClick;
    std::vector<std::pair<std::string, Action>> callbackMap;  // in the order added

private:
    UIPreGameTips() = default;
    void Build();

    bool m_isShowing = false;
    int m_showCount = 0;
    std::string m_title;
    std::string m_tips;
    std::string m_centerText;
};

}  // namespace tovanest
