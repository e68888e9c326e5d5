/*
 * Runs the contact window, which has two separate jobs. The mail button builds a mailto link from
 * a subject and a body of app, device and progress details, and hands it to the system. The code
 * button upper-cases the typed text, compares its MD5 digest with the one for the current skin
 * and, in a developer build, toggles develop mode. Both ends of the digest comparison are
 * upper-cased, so letter case does not matter in the code or in the configured digest.
 */
#include "home/UIContactUs.h"

#include <cctype>
#include <string>

#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "home/HomeWindows.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/services/AppServices.h"
#include "platform/text/DateTime.h"
#include "platform/text/Md5.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "player/LocalUser.h"

// The build's settings (see the top-level CMakeLists): the digests of the developer access code
// of each edition, and the support address.
#ifndef TOVANEST_DEVELOPER_CODE_MD5_0
#define TOVANEST_DEVELOPER_CODE_MD5_0 ""
#endif
#ifndef TOVANEST_DEVELOPER_CODE_MD5_1
#define TOVANEST_DEVELOPER_CODE_MD5_1 ""
#endif
#ifndef TOVANEST_SUPPORT_EMAIL
#define TOVANEST_SUPPORT_EMAIL ""
#endif

namespace tovanest {
namespace {

// Counted in bytes of the string: seven plain letters are refused, eight go on to the digest
// check.
constexpr std::size_t kMinCodeLength = 8;
const std::string kRule = "<br/>-------------------------------------------";

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool Blank(const std::string& text) {
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string Local(const char* key) { return LocalizationManager::GetLocalizationStr(key); }

// The invariant culture's general date and time: MM/dd/yyyy HH:mm:ss.
std::string General(const platform::DateTime& time) { return time.toString("MM/dd/yyyy HH:mm:ss"); }

// A support address is taken only when it cannot add fields to the link.
std::string SupportAddress() {
    // One unsuitable character drops the whole address. The link then starts with
    // "mailto:?subject=" and the mail opens without a recipient.
    const std::string address = TOVANEST_SUPPORT_EMAIL;
    for (char c : address) {
        if (c == '?' || c == '&' || c == '#' || std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return {};
    }
    return address;
}

}  // namespace

// Indexed by the skin's Index, so the order of the two entries matters.
std::string UIContactUs::DeveloperCodeMd5[2] = {TOVANEST_DEVELOPER_CODE_MD5_0, TOVANEST_DEVELOPER_CODE_MD5_1};

void UIContactUs::OnCreate() {
    AddClickEvent(GetChildComponent<platform::Button>("ButtonClose"), [] { HomeWindows::ClosePop(); });
    AddClickEvent(GetChildComponent<platform::Button>("BtEmail"), [] { OnClickSubmit(); });
    AddClickEvent(GetChildComponent<platform::Button>("BtRewardCode"), [this] { OnRewardCode(); });
}

void UIContactUs::OnBackKey() { HomeWindows::ClosePop(); }

// Works byte by byte, so a UTF-8 character of several bytes becomes several escapes. A space,
// 0x20, has the halves 2 and 0 and gives "%20"; the bytes C3 A9 give "%C3%A9".
std::string UIContactUs::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte is the worst case, so the string does not have to grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Without the unsigned type, a byte above 0x7F could be negative and index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string UIContactUs::SupportMailSubject() {
    return "[" + platform::Application::platform() + "][" + std::to_string(App::BuildVersionNum()) + "][" + App::Name + "]";
}

std::string UIContactUs::SupportMailBody() {
    const LocalUser& user = LocalUser::Current();
    const CloudLoginManager* cloud = CloudLoginManager::Instance;
    // The cloud number is used only for a logged-in user whose record is there; otherwise the
    // device's identifier stands in, so the mail still names a sender. The tests run left to
    // right, so CurrentUser is not followed while null.
    const std::string id = cloud && cloud->IsLogined() && cloud->CurrentUser
                               ? std::to_string(cloud->CurrentUser->NumberId())
                               : platform::SystemInfo::deviceUniqueIdentifier();
    // The lines open with an HTML break and get a newline below, so they stay apart whether the
    // body is read as HTML or as plain text.
    const std::string lines[] = {
        "<br/>" + Local("UIContactUs_Title_OnClickSubmit"),
        "<br/>" + Local("UIContactUs_Tip_OnClickSubmit"),
        kRule,
        "<br/>Package:" + App::packageName,
        "<br/>Platform:" + platform::Application::platform(),
        "<br/>Version:" + App::Version(),
        std::string("<br/>NewUser:") + (App::isVersionNewUser ? "True" : "False"),
        "<br/>Date:" + General(platform::DateTime::now()),
        "<br/>UTC:" + General(platform::DateTime::utcNow()),
        "<br/>ID:" + id,
        "<br/>R:" + std::to_string(user.AvailableRoomIndex),
        "<br/>L:" + std::to_string(user.AvailabeStage),
        "<br/>G:" + std::to_string(user.Coins),
        "<br/>M:" + std::to_string(user.Money),
        "<br/>O:" + std::to_string(App::OpenAppCount),
        "<br/>T:" + std::to_string(App::PlayMinutes),
        kRule,
        "<br/>" + Local("UIContactUs_End_OnClickSubmit"),
        "<br/>",
    };
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    return body;
}

std::string UIContactUs::SupportMailUrl() {
    // Subject and body are encoded separately, after the link's own '?' and '&' are set apart. An
    // '&' inside the body becomes "%26" and cannot end the field early.
    return "mailto:" + SupportAddress() + "?subject=" + PercentEncode(SupportMailSubject()) +
           "&body=" + PercentEncode(SupportMailBody());
}

void UIContactUs::OnClickSubmit() { platform::AppServices::openURL(SupportMailUrl()); }

// Expects the code already in upper case, as OnRewardCode passes it, because the digest is taken
// of exactly these bytes.
bool UIContactUs::IsDeveloperCode(std::string_view upperCode) {
    const AppSkin* skin = App::Skin();
    if (!skin) return false;
    // Keeps the index inside the two-entry array; a skin with another index accepts no code.
    if (skin->Index != 0 && skin->Index != 1) return false;
    const std::string& digest = DeveloperCodeMd5[skin->Index];
    // An edition without a digest accepts no code at all.
    if (digest.empty()) return false;
    return Upper(platform::Md5::hex(upperCode)) == Upper(digest);
}

void UIContactUs::OnRewardCode() {
    auto* input = GetChildComponent<platform::InputField>("InputCode");
    // A missing input field counts as empty text, which OpenRewardCode answers with the error
    // toast.
    OpenRewardCode(Upper(input ? input->text() : std::string()));
}

void UIContactUs::OpenRewardCode(const std::string& code) {
    // The blank test still matters beside the length, as eight spaces are long enough.
    if (Blank(code) || code.size() < kMinCodeLength) {
        HomeWindows::Toast("UIContactUs_CodeError", 2.0f);
        return;
    }
    // A code that is long enough but does not match ends here without a message, and the window
    // stays open.
    if (!IsDeveloperCode(code)) return;
    if (App::IsDevelopPackage()) {
        HomeWindows::ToastText("Debug包无需开启", 2.0f);
        return;
    }
    if (!App::DeveloperBuild()) {
        LogError("develop mode is only for developer builds");
        return;
    }
    // This is a toggle: entering the code again switches the mode off.
    App::SetDevelopMode(!App::DevelopMode());
    // Read again after the toggle, so the user is marked only when the mode went on. Switching it
    // off does not clear DevUser here.
    if (App::DevelopMode()) {
        LocalUser::Current().DevUser = 1;
        DB::SetInt("DevUser", 1);
    }
    HomeWindows::ClosePop();
}

}  // namespace tovanest
