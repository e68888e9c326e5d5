#pragma once

#include <string>
#include <string_view>

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The contact window, opened by the tenth and every later tap on the settings page's version
// text: it composes the support e-mail with the device's and the player's facts, and its code
// entry switches the develop mode of a developer build on or off.
//
// The developer access code is a build setting: the build keeps only the MD5 digests of the
// upper-case code of each edition (TOVANEST_DEVELOPER_CODE_PREFIX and _SUFFIX; empty: the build
// has no code and nothing matches). A release build never switches develop mode on.
class UIContactUs : public UIWindow {
public:
    // Composes and opens the support e-mail through the platform's link opener.
    static void OnClickSubmit();
    // The support e-mail's link: "mailto:" + the support address + "?subject=" + the subject +
    // "&body=" + the body, subject and body percent-encoded (every byte but letters, digits and
    // "-._~"), so that nothing in them can add a header or another field.
    static std::string SupportMailUrl();
    static std::string SupportMailSubject();
    static std::string SupportMailBody();
    // Percent-encodes every byte but A-Z a-z 0-9 - . _ ~.
    static std::string PercentEncode(std::string_view text);

    // Reads the code entry.
    void OnRewardCode();
    // Compares an upper-case code with the developer access code and switches develop mode.
    void OpenRewardCode(const std::string& code);
    // Whether the text (already upper case) is this edition's developer access code.
    static bool IsDeveloperCode(std::string_view upperCode);
    // The digests of the two editions' codes (32 hex digits; empty: no code), from the build.
    static std::string DeveloperCodeMd5[2];

protected:
    void OnCreate() override;
    void OnBackKey() override;
};

}  // namespace tovanest
