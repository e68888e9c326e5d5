#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tovanest {

// The message box usable before the window system and the content bundles exist (a failed
// content download during start-up), with one centre button.
//
// Not there yet: the box's own screen (a template built into the app, placed under "PopUp") and
// the home screen's Unload once the window system takes over. This stand-in keeps what it was
// asked to show; ClickCenter presses its button (tests script it).
class UIPreGameTips {
public:
    using Action = std::function<void()>;

    // Made on first use.
    static UIPreGameTips& Instance();
    // True once the box has been unloaded in favour of the window system.
    static bool Unloaded;
    // Unloaded becomes true and the box is dropped.
    static void Unload();
    // Back to a fresh, hidden box that is not unloaded (tests).
    static void Reset();

    bool IsShowing() const { return m_showing; }
    // Empty: the localised "UI_Message".
    UIPreGameTips& SetTitle(const std::string& text);
    UIPreGameTips& SetTips(const std::string& text);
    // Shows only the centre button; empty text: the localised "UI_Btn_OK".
    UIPreGameTips& SetCenterButton(Action action, const std::string& text);
    void ShowMessage();

    // ---- the stand-in's record ----
    const std::string& Title() const { return m_title; }
    const std::string& Tips() const { return m_tips; }
    const std::string& CenterText() const { return m_centerText; }
    // How many times the box was shown.
    int ShowCount() const { return m_showCount; }
    // The centre button: the box hides and its action runs once.
    void ClickCenter();

private:
    UIPreGameTips() = default;

    std::string m_title;
    std::string m_tips;
    std::string m_centerText;
    Action m_onCenter;
    bool m_showing = false;
    int m_showCount = 0;
};

}  // namespace tovanest
