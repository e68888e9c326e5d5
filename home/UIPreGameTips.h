#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tovanest {

// The message box usable before the window system exists: a title, a text and one centre button.
// Not there yet: the box's scene object; what it shows is only kept here, and ClickCenterButton
// stands for the player's press.
class UIPreGameTips {
public:
    static UIPreGameTips& Instance();
    // True once the box has been unloaded in favour of the window system's message box.
    static inline bool Unloaded = false;

    bool IsShowing() const { return m_showing; }

    // An empty title shows the localised "UI_Message".
    UIPreGameTips& SetTitle(std::string_view text);
    UIPreGameTips& SetTips(std::string_view text);
    // Only the centre button is shown; an empty text shows the localised "UI_Btn_OK".
    UIPreGameTips& SetCenterButton(std::function<void()> action, std::string_view text);
    void ShowMessage();

    const std::string& Title() const { return m_title; }
    const std::string& Tips() const { return m_tips; }
    const std::string& CenterButtonText() const { return m_centerText; }
    int ShowCount() const { return m_showCount; }
    // The centre button is pressed: the box hides and the button's action runs.
    void ClickCenterButton();

    // Back to a fresh, hidden box.
    static void Reset();

private:
    bool m_showing = false;
    int m_showCount = 0;
    std::string m_title;
    std::string m_tips;
    std::string m_centerText;
    std::function<void()> m_centerAction;
};

}  // namespace tovanest
