/*
 * Runs a reusable message box whose button actions wait until the box has gone. The setters fill
 * labels and store actions, and a click records which button it was and starts the hide. OnPreHide
 * then moves the chosen action aside and empties the rest, and OnHideOver runs what was moved. The
 * m_inUse flag, set by OnPreShow, makes this collection happen once per use.
 */
#include "ui/windows/UIMessageBox.h"

#include <algorithm>

#include "framework/data/LocalizationManager.h"
#include "ui/windows/UIWindowManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tovanest {

namespace {

// A missing label is skipped, and an unchanged text is not set again.
void SetLabel(platform::Text* label, const std::string& text) {
    if (label && label->text() != text) label->setText(text);
}

std::string OrLocalised(const std::string& text, const char* key) {
    return text.empty() ? LocalizationManager::GetLocalizationStr(key) : text;
}

void SetVisible(platform::Button* button, bool visible) {
    if (button) button->gameObject().setActive(visible);
}

// Searches under the button's own transform, because the labels of all three buttons are called
// "Text".
platform::Text* LabelOf(platform::Button* button) {
    return button ? UIWindow::GetChildComponent<platform::Text>("Text", &button->transform()) : nullptr;
}

}  // namespace

// Until this has run the part references are empty, so the setters store actions but change no
// label or button.
void UIMessageBox::OnCreate() {
    textTitle = GetChildComponent<platform::Text>("TextTitle");
    textTips = GetChildComponent<platform::Text>("TextTips");
    buttonLeft = GetChildComponent<platform::Button>("ButtonLeft");
    textButtonLeft = LabelOf(buttonLeft.get());
    buttonRight = GetChildComponent<platform::Button>("ButtonRight");
    textButtonRight = LabelOf(buttonRight.get());
    buttonCenter = GetChildComponent<platform::Button>("ButtonCenter");
    textButtonCenter = LabelOf(buttonCenter.get());
    AddClickEvent(buttonLeft.get(), [this] { Close(Clicked::Left); });
    AddClickEvent(buttonRight.get(), [this] { Close(Clicked::Right); });
    AddClickEvent(buttonCenter.get(), [this] { Close(Clicked::Center); });
}

UIMessageBox& UIMessageBox::SetTitle(const std::string& title) {
    SetLabel(textTitle.get(), OrLocalised(title, "UI_Message"));
    return *this;
}

UIMessageBox& UIMessageBox::SetTips(const std::string& tips) {
    SetLabel(textTips.get(), tips);
    return *this;
}

// After a use with only the centre button, this call alone leaves just the left button visible;
// the right one returns with SetRightButton.
UIMessageBox& UIMessageBox::SetLeftButton(Action action, const std::string& text) {
    onLeftClick = std::move(action);
    SetLabel(textButtonLeft.get(), OrLocalised(text, "UI_Btn_Cancel"));
    SetVisible(buttonLeft.get(), true);
    SetVisible(buttonCenter.get(), false);
    return *this;
}

UIMessageBox& UIMessageBox::SetRightButton(Action action, const std::string& text) {
    onRightClick = std::move(action);
    SetLabel(textButtonRight.get(), OrLocalised(text, "UI_Btn_OK"));
    SetVisible(buttonRight.get(), true);
    SetVisible(buttonCenter.get(), false);
    return *this;
}

UIMessageBox& UIMessageBox::SetCenterButton(Action action, const std::string& text) {
    onCenterClick = std::move(action);
    SetLabel(textButtonCenter.get(), OrLocalised(text, "UI_Btn_OK"));
    SetVisible(buttonCenter.get(), true);
    SetVisible(buttonLeft.get(), false);
    SetVisible(buttonRight.get(), false);
    return *this;
}

UIMessageBox& UIMessageBox::SetNoButton() {
    SetVisible(buttonLeft.get(), false);
    SetVisible(buttonRight.get(), false);
    SetVisible(buttonCenter.get(), false);
    return *this;
}

// A linear search over a vector keeps the order of adding: keys "a", "b", "a" leave two entries,
// and the third callback is dropped. Keys are free again once the box closes, as OnPreHide empties
// the list.
UIMessageBox& UIMessageBox::AddCallback(const std::string& key, Action callback) {
    const bool present = std::any_of(callbackMap.begin(), callbackMap.end(),
                                     [&](const std::pair<std::string, Action>& entry) { return entry.first == key; });
    if (!present) callbackMap.emplace_back(key, std::move(callback));
    return *this;
}

void UIMessageBox::ShowMessage() { Show(true); }

void UIMessageBox::Close(Clicked button) {
    // Recorded before Hide, because OnPreHide reads it to choose the action.
    m_clicked = button;
    Hide(true);
}

void UIMessageBox::OnBackKey() { Close(Clicked::None); }

void UIMessageBox::OnPreShow() {
    // A Close that comes after the use has ended leaves its button recorded; resetting here keeps
    // that from choosing an action in the new use. A repeated show during a use keeps the recorded
    // button.
    if (!m_inUse) m_clicked = Clicked::None;
    m_inUse = true;
}

// The use ends when the hide starts: the clicked button's action (and, for the centre button, the
// added callbacks) wait for the end of the hide; every other action of the use is dropped. A
// show that cuts a hide short completes it first, which calls this again: that changes nothing.
void UIMessageBox::OnPreHide() {
    if (!m_inUse) return;
    m_inUse = false;
    switch (m_clicked) {
        case Clicked::Left: m_closing = std::move(onLeftClick); break;
        case Clicked::Right: m_closing = std::move(onRightClick); break;
        case Clicked::Center:
            m_closing = std::move(onCenterClick);
            for (auto& entry : callbackMap) m_closingCallbacks.push_back(std::move(entry.second));
            break;
        case Clicked::None: break;
    }
    m_clicked = Clicked::None;
    // A moved-from std::function has no guaranteed state, so the chosen action is emptied
    // explicitly along with the others.
    onLeftClick = nullptr;
    onRightClick = nullptr;
    onCenterClick = nullptr;
    callbackMap.clear();
}

// A failing action stops the ones after it; the error leaves the window's end of hide.
void UIMessageBox::OnHideOver() {
    // Both members are emptied before anything runs, so an action may set up and show this box
    // again without disturbing the callbacks still to run, and an exception leaves nothing behind
    // for the next hide.
    Action closing = std::move(m_closing);
    m_closing = nullptr;
    std::vector<Action> callbacks = std::move(m_closingCallbacks);
    m_closingCallbacks.clear();
    if (closing) closing();
    for (const Action& callback : callbacks) {
        if (callback) callback();
    }
}

void UIMessageBox::ShowNotice(const char* titleKey, const char* tipsKey) {
    UIWindowManager* windows = UIWindowManager::Instance;
    UIMessageBox* box = windows ? windows->Get<UIMessageBox>() : nullptr;
    if (box == nullptr) return;
    // Title, text and buttons are all set because the box keeps those of its previous use. The
    // null action is skipped in OnHideOver, so OK only closes the box.
    box->SetTitle(LocalizationManager::GetLocalizationStr(titleKey))
        .SetTips(LocalizationManager::GetLocalizationStr(tipsKey))
        .SetCenterButton(nullptr, "")
        .ShowMessage();
}

}  // namespace tovanest
