/*
 * Asks the player for a nickname, checks it and stores it. NeedName tells a feature whether to
 * open the window; OnClickOK checks the text, saves the name, sets the stored mark and closes the
 * window. The follow-up action waits for OnHideOver, so it runs after the window has gone.
 */
#include "home/UIChangeName.h"

#include <cctype>
#include <string>
#include <utility>

#include "framework/data/DB.h"
#include "home/HomeWindows.h"
#include "platform/text/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "player/LocalUser.h"
#include "social/FilterWord.h"

namespace tovanest {
namespace {

constexpr const char* kNameChangedKey = "UserNameChanged";

// Empty text counts as blank too, since the loop then finds nothing to refuse.
bool Blank(const std::string& text) {
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Matches anywhere and minds the case: "User42" and "SuperUser" match, "user42" does not.
bool HasUser(const std::string& text) { return text.find("User") != std::string::npos; }

}  // namespace

bool UIChangeName::NameChangedMark::operator()() const { return DB::GetInt(kNameChangedKey, 0) == 1; }

// Can be const because the mark lives in DB and the object holds nothing; this lets the constexpr
// NameChanged be assigned to.
const UIChangeName::NameChangedMark& UIChangeName::NameChangedMark::operator=(bool changed) const {
    DB::SetInt(kNameChangedKey, changed ? 1 : 0);
    return *this;
}

// "User42" needs a new name until the mark is set, "Fox" never does, and a blank name does even
// with the mark set.
bool UIChangeName::NeedName(const std::string& nickName) { return Blank(nickName) || (!NameChanged() && HasUser(nickName)); }

void UIChangeName::OnCreate() {
    inputName = GetChildComponent<platform::InputField>("InputName");
    buttonOK = GetChildComponent<platform::Button>("ButtonOK");
    AddInputEvent(inputName.get(), [this](const std::string& text) {
        // Only empty text disables the button; the other rules are checked on the click.
        if (buttonOK) buttonOK->setInteractable(!text.empty());
    });
    AddClickEvent(buttonOK.get(), [this] { OnClickOK(inputName ? inputName->text() : std::string()); });
}

void UIChangeName::OnPreShow() {
    platform::InputField* input = inputName.get();
    if (!input) return;
    const std::string& nick = LocalUser::Current().NickName;
    input->setText(HasUser(nick) ? std::string() : nick);
    // Must follow setText, since the hint depends on the text just put in.
    if (auto* placeholder = dynamic_cast<platform::Text*>(input->placeholder().get())) {
        placeholder->setText(input->text().empty() ? "Enter Your Name" : "");
    }
}

void UIChangeName::OnClickOK(const std::string& text) {
    if (Blank(text) || HasUser(text)) return;
    // Counts UTF-16 units, not bytes: an accented letter can be one unit, and an emoji often takes
    // two. Lengths of exactly 3 and 20 pass.
    const int length = platform::Utf16::length(text);
    if (length < kMinLength) {
        HomeWindows::Toast("Team_WrongName", 2.0f);
        return;
    }
    if (length > kMaxLength) {
        HomeWindows::Toast("Name_TooLong", 2.0f);
        return;
    }
    if (FilterWord::Instance && !FilterWord::Instance->IsIllegal(text)) {
        HomeWindows::Toast("Name_Illegal", 2.0f);
        return;
    }
    LocalUser::Current().SetNickName(text);
    NameChanged = true;
    UIWindowManager* manager = UIWindowManager::Instance;
    // ClosePop closes whichever pop-up is current, so it is used only when that is this window. A
    // window shown in normal mode hides itself instead.
    if (manager && manager->CurrentPop() == this) {
        HomeWindows::ClosePop();
    } else if (ShowMode == UIWindowManager::WindowMode::Normal) {
        Hide(true);
    } else {
        LogError("the nickname window is neither the current pop-up nor shown; it stays");
    }
}

void UIChangeName::OnHideOver() {
    // The action is cleared before it runs, so it may set a new onFinish without losing it, and a
    // later hide does not run it again.
    if (auto action = std::exchange(onFinish, nullptr)) action();
}

// The name is asked for before the feature can go on: the back key does not close the window.
void UIChangeName::OnBackKey() {}

}  // namespace tovanest
