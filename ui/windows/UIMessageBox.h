#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tovanest {

// The modal message box every feature uses, set up through a builder and shown with the plain
// window show (never as a pop, so the current pop and the pop stack stay as they are):
//
//     box->SetTitle(title).SetTips(text).SetLeftButton(no).SetRightButton(yes).ShowMessage();
//
// A button hides the box and, once the hide has finished, runs its action (the centre button
// then also runs the callbacks added with AddCallback, in the order they were added). The window
// is made once and reused: texts, labels and which buttons show stay from one use to the next
// until a setter changes them. Actions belong to the use they were set for: when the box closes,
// by a button, the back key or any other hide, every action of that use that did not run is
// dropped, so an earlier box's action never runs on a later one.
class UIMessageBox : public UIWindow {
public:
    using Action = std::function<void()>;

    // Title text; empty: the localised "UI_Message".
    UIMessageBox& SetTitle(const std::string& title = "");
    UIMessageBox& SetTips(const std::string& tips);
    // Shows the left button (label empty: the localised "UI_Btn_Cancel") and hides the centre
    // one; the right one stays as it is.
    UIMessageBox& SetLeftButton(Action action, const std::string& text = "");
    // Shows the right button (label empty: the localised "UI_Btn_OK") and hides the centre one;
    // the left one stays as it is.
    UIMessageBox& SetRightButton(Action action, const std::string& text = "");
    // Shows only the centre button (label empty: the localised "UI_Btn_OK").
    UIMessageBox& SetCenterButton(Action action, const std::string& text = "");
    UIMessageBox& SetNoButton();
    // An extra action run after the centre button's, unless the key is already there (the first
    // one stays).
    UIMessageBox& AddCallback(const std::string& key, Action callback);
    // Shows the box with animation.
    void ShowMessage();
    // A plain notice: the localised title and text over the centre OK button alone (a purchase
    // cancelled or failed, for instance); nothing while no window manager is up.
    static void ShowNotice(const char* titleKey, const char* tipsKey);

    // ---- parts of the template ----
    platform::Ref<platform::Text> textTitle;
    platform::Ref<platform::Text> textTips;
    platform::Ref<platform::Button> buttonLeft;
    platform::Ref<platform::Text> textButtonLeft;
    platform::Ref<platform::Button> buttonRight;
    platform::Ref<platform::Text> textButtonRight;
    platform::Ref<platform::Button> buttonCenter;
    platform::Ref<platform::Text> textButtonCenter;

    // ---- the actions of the coming or current use ----
    Action onLeftClick;
    Action onRightClick;
    Action onCenterClick;
    std::vector<std::pair<std::string, Action>> callbackMap;  // in the order added

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnPreHide() override;
    void OnHideOver() override;
    // Hides the box; no action runs.
    void OnBackKey() override;

private:
    enum class Clicked { None, Left, Right, Center };
    void Close(Clicked button);

    Clicked m_clicked = Clicked::None;
    bool m_inUse = false;   // shown and not yet hiding
    Action m_closing;       // the clicked button's action, run when the hide has finished
    std::vector<Action> m_closingCallbacks;
};

}  // namespace tovanest
