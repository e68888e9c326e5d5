#pragma once

#include <functional>
#include <string>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class InputField;
}  // namespace platform

namespace tovanest {

// The nickname window, opened by every feature that shows the player's name to others before
// the player has chosen one. The OK button takes a name of 3 to 20 text units that holds no
// "User" and passes the word filter; the window then stores it and, once hidden, runs onFinish
// once.
class UIChangeName : public UIWindow {
public:
    // Whether the player has saved a name of their own (the stored int "UserNameChanged" is 1).
    // Read as a flag or called; setting it stores the mark.
    struct NameChangedMark {
        bool operator()() const;
        operator bool() const { return (*this)(); }  // NOLINT: reads as the flag it replaces
        const NameChangedMark& operator=(bool changed) const;
    };
    static constexpr NameChangedMark NameChanged{};

    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 20;

    // Runs once when the window has hidden after a name was set; cleared after it ran.
    std::function<void()> onFinish;
    void SetOnFinish(std::function<void()> action) { onFinish = std::move(action); }

    // Whether a feature must ask for a name first: the nickname is blank, or no name of the
    // player's own was saved and the nickname contains "User" (a cloud account's default name).
    static bool NeedName(const std::string& nickName);

    // The OK button's work on a typed text.
    void OnClickOK(const std::string& text);

    platform::Ref<platform::InputField> inputName;
    platform::Ref<platform::Button> buttonOK;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnHideOver() override;
    void OnBackKey() override;
};

}  // namespace tovanest
