// The settings page's small windows on their own templates: the contact window (the support
// mail, whose subject and body cannot add fields to the link, and the developer access code,
// compared as a digest), the nickname window (its length, "User" and word-filter rules, the
// placeholder and the single-use finish action) and the language chooser. Frames are stepped by
// hand; the simulated wall clock starts at 2024-01-01 00:00 UTC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "home/UIChangeLanguage.h"
#include "home/UIChangeName.h"
#include "home/UIContactUs.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/text/Md5.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "social/FilterWord.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {
namespace {

using WindowState = UIWindowManager::UIWindowState;

// Shared ground for the window tests. The windows read static state (player, develop mode, code
// digests, language and texts) that outlives a test, so the constructor sets a known start and the
// destructor puts values back.
class SideWindowTest : public testing::WindowWorld {
protected:
    SideWindowTest() : loader(testing::StartApp(host)) {
        host.runtime().device().isEditor = true;
        loader.Skin = AppSkin::Solvane();
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        LocalizationManager::LoadLocal();
        // Assigning a default-built player through the reference wipes what an earlier test left
        // behind. Tests then set just the fields they need.
        LocalUser::Current() = LocalUser{};
        UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
        Step(1, 0.5f);
    }
    // Runs before the base class is torn down, so the host and window manager still exist while
    // the statics are reset.
    ~SideWindowTest() override {
        LocalUser::Current() = LocalUser{};
        App::developMode = false;
        // The developer code test stores a digest here. Without this reset it would still be in
        // place for the tests that run later.
        UIContactUs::DeveloperCodeMd5[0] = UIContactUs::DeveloperCodeMd5[1] = "";
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        LocalizationManager::m_LocalizationData.clear();
    }

    // Opens a window and steps it until it is shown. A null window is replaced by the state None,
    // so the expectation fails without a dereference. That failure does not stop the test, which
    // is why callers still check the pointer.
    template <class T>
    T* PopWindow() {
        T* window = manager->Pop<T>();
        Step(3);
        EXPECT_EQ(window ? window->State : WindowState::None, WindowState::Show);
        return window;
    }
    // The text of the toast shown now; empty when none shows.
    std::string Toast() {
        // Get is called only after HasLoad has confirmed the window. A tips window that is loaded
        // but not showing also yields the empty string.
        UIGameTips* tips = manager->HasLoad<UIGameTips>() ? manager->Get<UIGameTips>() : nullptr;
        return tips && tips->showing && tips->textTips ? tips->textTips->text() : std::string();
    }
    // Looks the key up in the language current at the time of the call, so the same expectation
    // follows a language change made during a test.
    static std::string Local(const char* key) { return LocalizationManager::GetLocalizationStr(key); }

    testing::RecordingLoader& loader;
};

// ---- contact window ----

std::string Param(const std::string& url, const std::string& name) {
    const std::size_t at = url.find(name + "=");
    // A missing parameter gives a visible marker, so it cannot be mistaken for one that is present
    // but empty.
    if (at == std::string::npos) return "<none>";
    const std::size_t from = at + name.size() + 1;
    // For the last parameter no '&' follows and find returns npos. The length npos - from then
    // exceeds what is left, and substr cuts it at the end of the link.
    return url.substr(from, url.find('&', from) - from);
}

// Turns each %XX into one byte, so multi-byte UTF-8 letters come together again from their parts.
// A '+' is copied as it stands, so a space encoded that way would show up as a mismatch.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 1) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            // Skips the two digits, and the loop's own increment passes the percent sign. In
            // "%41b" the index goes from 0 to 2 and then to 3, where 'b' is read.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

TEST_F(SideWindowTest, TheSupportMailCarriesThePlayersFactsAndNothingInItCanAddAField) {
    // Put into the link raw, the line break could start a new mail header and the '&' a cc field.
    // The checks below count separators and look for raw breaks.
    App::Name = "Tovanest\r\nBcc: someone@example.com&cc=other@example.com";
    App::packageName = "com.example.tovanest";
    // Three different numbers, so that a mix-up between the L, G and M lines of the body would be
    // noticed.
    LocalUser::Current().AvailabeStage = 57;
    LocalUser::Current().Coins = 120;
    LocalUser::Current().Money = 30;
    UIContactUs* contact = PopWindow<UIContactUs>();
    ASSERT_NE(contact, nullptr);
    contact->GetChildComponent<platform::Button>("BtEmail")->onClick().invoke();
    ASSERT_FALSE(platform::AppServices::openedURLs().empty());
    const std::string url = platform::AppServices::openedURLs().back();
    // The body holds a date, and no frame is stepped between the click and this second build of
    // the link.
    EXPECT_EQ(url, UIContactUs::SupportMailUrl());
    EXPECT_EQ(contact->State, WindowState::Show) << "the window stays open";

    EXPECT_EQ(url.rfind("mailto:", 0), 0u);
    EXPECT_EQ(url.find_first_of("\r\n "), std::string::npos);
    EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1) << "only the link's own separator";
    EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1);
    // Decoding gives back the whole name with its line break and '&', so these characters are
    // encoded, not dropped.
    EXPECT_EQ(PercentDecode(Param(url, "subject")), "[" + platform::Application::platform() + "][10500][" + App::Name + "]");

    const std::string body = PercentDecode(Param(url, "body"));
    EXPECT_EQ(body, UIContactUs::SupportMailBody());
    const std::string rule = "<br/>-------------------------------------------\n";
    EXPECT_EQ(body.rfind("<br/>" + Local("UIContactUs_Title_OnClickSubmit") + "\n<br/>" + Local("UIContactUs_Tip_OnClickSubmit") +
                             "\n" + rule + "<br/>Package:com.example.tovanest\n",
                         0),
              0u)
        << body;
    // The date lines are compared up to the minute and leave the seconds open, because the frames
    // stepped so far may have moved the clock.
    for (const std::string& line : std::vector<std::string>{"<br/>Date:01/01/2024 00:00:", "<br/>UTC:01/01/2024 00:00:", "<br/>ID:" + platform::SystemInfo::deviceUniqueIdentifier() + "\n",
          std::string("<br/>L:57\n<br/>G:120\n<br/>M:30\n")}) {
        EXPECT_NE(body.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(body.ends_with(rule + "<br/>" + Local("UIContactUs_End_OnClickSubmit") + "\n<br/>\n")) << body;

    // The account number is set before the first check and only the login state changes before the
    // second. This shows that the state, not the presence of a number, decides which ID is
    // written.
    CloudLoginManager cloud;
    cloud.CurrentUser->HeadPars.ServerType = CloudServerType::Quillora;
    cloud.CurrentUser->NumberId(80012345);
    EXPECT_NE(UIContactUs::SupportMailBody().find("<br/>ID:" + platform::SystemInfo::deviceUniqueIdentifier() + "\n"), std::string::npos)
        << "not logged in: the device";
    cloud.CurrLoginState = CloudLoginState::LoginSuccess;
    EXPECT_NE(UIContactUs::SupportMailBody().find("<br/>ID:80012345\n"), std::string::npos) << "logged in: the account";
}

TEST_F(SideWindowTest, TheDeveloperCodeSwitchesDevelopModeOnlyInADeveloperBuild) {
    const std::string code = "ABCDEFG0HIJK123";  // this edition's code (index 0)
    // The digest is taken from the upper-case code. The lower-case row can match only if the
    // window folds the case of the typed text before hashing it.
    UIContactUs::DeveloperCodeMd5[0] = platform::Md5::hex(code);
    struct Case {
        const char* name;
        bool developerBuild;
        bool developPackage;
        bool developBefore;
        std::string typed;
        bool developAfter;
        std::string toast;  // localised key, or a literal after "="
        bool closes;
    };
    // Text that is too short or blank gets the error toast, while a full-length wrong code gets no
    // answer. The right code toggles: it turns the mode on, and entered again turns it off.
    const Case cases[] = {
        {"too short", true, false, false, "abc1234", false, "UIContactUs_CodeError", false},
        {"blank", true, false, false, "        ", false, "UIContactUs_CodeError", false},
        {"wrong code: no feedback", true, false, false, "ABCDEFG1HIJK123", false, "", false},
        {"lower case matches", true, false, false, "abcdefg0hijk123", true, "", true},
        {"again: off", true, false, true, code, false, "", true},
        {"a development package needs none", true, true, true, code, true, "=Debug包无需开启", false},
        {"release build", false, false, false, code, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.runtime().device().isDevelopmentBuild = c.developerBuild;
        loader.DevelopPackage = c.developPackage;
        App::developMode = c.developBefore;
        // The flag is cleared both in memory and in the stored data, since an earlier row that
        // switched the mode on has set both.
        LocalUser::Current().DevUser = 0;
        DB::DeleteKey("DevUser");
        UIContactUs* contact = PopWindow<UIContactUs>();
        ASSERT_NE(contact, nullptr);
        contact->GetChildComponent<platform::InputField>("InputCode")->setText(c.typed);
        contact->GetChildComponent<platform::Button>("BtRewardCode")->onClick().invoke();
        Step(3);
        EXPECT_EQ(App::DevelopMode(), c.developAfter);
        // The user is marked as a developer just on the change from off to on. The development
        // package row has the mode on before and after, so it expects 0.
        const bool switchedOn = c.developAfter && !c.developBefore;
        EXPECT_EQ(LocalUser::Current().DevUser, switchedOn ? 1 : 0);
        EXPECT_EQ(DB::GetInt("DevUser", 0), switchedOn ? 1 : 0);
        const std::string toast = c.toast.empty() ? "" : c.toast[0] == '=' ? c.toast.substr(1) : Local(c.toast.c_str());
        EXPECT_EQ(Toast(), toast);
        EXPECT_EQ(contact->State == WindowState::Show, !c.closes);
        if (contact->State == WindowState::Show) manager->ClosePop();
        // Gives the window and its toast time to go. Otherwise the error toast of the "blank" row
        // could still be up in the next row, which expects none.
        Step(20);
    }
    loader.DevelopPackage = false;
}

TEST_F(SideWindowTest, WithoutACodeInTheBuildNothingMatches) {
    // The build flag is on, so a refusal here cannot come from the release-build rule.
    host.runtime().device().isDevelopmentBuild = true;
    EXPECT_FALSE(UIContactUs::IsDeveloperCode(""));
    EXPECT_FALSE(UIContactUs::IsDeveloperCode("ABCDEFG0HIJK123"));
}

// ---- nickname window ----

TEST_F(SideWindowTest, TheNicknameWindowTakesThreeToTwentyUnitsWithoutUserAndFilteredWords) {
    // The window is not handed this filter and must find it through shared state, so the object
    // has to live until the loop ends.
    FilterWord filter;
    filter.LoadDictionary({"rude"});
    struct Case {
        const char* name;
        std::string typed;
        const char* toast;  // nullptr: no toast
        bool accepted;
    };
    // The rows sit on both sides of each limit: 2 and 3, then 20 and 21. "BestUser" is refused
    // without a toast while "bestuser" passes, so the rule looks anywhere in the name and minds
    // the case.
    const Case cases[] = {
        {"two", "ab", "Team_WrongName", false},
        {"three", "abc", nullptr, true},
        {"twenty", std::string(20, 'n'), nullptr, true},
        {"twenty-one", std::string(21, 'n'), "Name_TooLong", false},
        {"three units of two bytes", "äöü", nullptr, true},
        {"contains User: ignored", "BestUser", nullptr, false},
        {"small u passes", "bestuser", nullptr, true},
        {"white space: ignored", "    ", nullptr, false},
        {"a listed word", "so rude", "Name_Illegal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted row overwrites the nickname, so it is put back before each one. A refused
        // row must leave "Anna" in place.
        LocalUser::Current().NickName = "Anna";
        UIChangeName::NameChanged = false;
        int finished = 0;
        UIChangeName* window = PopWindow<UIChangeName>();
        ASSERT_NE(window, nullptr);
        window->SetOnFinish([&finished] { ++finished; });
        window->inputName->setText(c.typed);
        window->buttonOK->onClick().invoke();
        Step(6);
        EXPECT_EQ(Toast(), c.toast ? Local(c.toast) : std::string());
        EXPECT_EQ(window->State == WindowState::Hide, c.accepted);
        EXPECT_EQ(LocalUser::Current().NickName, c.accepted ? c.typed : "Anna");
        EXPECT_EQ(UIChangeName::NameChanged(), c.accepted);
        EXPECT_EQ(finished, c.accepted ? 1 : 0);
        if (window->State == WindowState::Show) {
            // The action holds a reference to this round's counter. Dropping it first keeps the
            // closing by hand from counting as a finish.
            window->onFinish = nullptr;
            manager->ClosePop();
        }
        Step(20);
        EXPECT_EQ(finished, c.accepted ? 1 : 0) << "the finish action runs once";
    }
}

TEST_F(SideWindowTest, ADefaultNicknameShowsAnEmptyInputWithItsPlaceholderAndOkFollowsTheText) {
    LocalUser::Current().NickName = "User12345";
    UIChangeName* window = PopWindow<UIChangeName>();
    ASSERT_NE(window, nullptr);
    auto* placeholder = window->GetChildComponent<platform::Text>("Placeholder");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(window->inputName->text(), "");
    EXPECT_EQ(placeholder->text(), "Enter Your Name");
    window->inputName->setText("Bo");
    // Two letters are below the minimum for a nickname, yet OK is enabled. The button follows
    // whether there is text, and the length is judged on the click.
    EXPECT_TRUE(window->buttonOK->interactable());
    window->inputName->setText("");
    EXPECT_FALSE(window->buttonOK->interactable());
    manager->ClosePop();
    Step(6);

    LocalUser::Current().NickName = "Anna";
    window = PopWindow<UIChangeName>();
    EXPECT_EQ(window->inputName->text(), "Anna");
    // The pointer comes from the first opening, so this check relies on the manager showing the
    // same window object again.
    EXPECT_EQ(placeholder->text(), "");
}

TEST_F(SideWindowTest, AFeatureAsksForANameWhenTheNicknameIsBlankOrADefaultOne) {
    struct Case {
        const char* nick;
        bool changed;
        bool need;
    };
    // A blank name asks whatever the flag says. "User1234" asks only while the flag is off, and
    // "user1234" does not count as a default name.
    const Case cases[] = {
        {"", false, true},       {"   ", true, true},     {"User1234", false, true},
        {"User1234", true, false}, {"Anna", false, false}, {"user1234", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.nick + "' changed " + (c.changed ? "yes" : "no"));
        UIChangeName::NameChanged = c.changed;
        EXPECT_EQ(UIChangeName::NeedName(c.nick), c.need);
    }
}

// ---- language chooser ----

TEST_F(SideWindowTest, TheLanguageChooserListsEveryLanguageAndMarksTheCurrentOne) {
    LocalizationManager::SetCurLanguage(GameLanguage::German);
    UIChangeLanguage* window = PopWindow<UIChangeLanguage>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->m_buttonLanguage->gameObject().activeSelf()) << "the template button is hidden";
    // The extra child is the hidden template button, which stays in the group beside the buttons
    // made for the languages.
    ASSERT_EQ(window->m_buttonGroup->childCount(), static_cast<std::size_t>(UIChangeLanguage::kLanguageCount + 1));
    for (int language = 0; language < UIChangeLanguage::kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        const auto at = static_cast<std::size_t>(language);
        ASSERT_NE(window->m_languageButtons[at], nullptr);
        auto* image = window->m_languageButtons[at]->gameObject().getComponent<platform::UiImage>();
        ASSERT_NE(image->sprite(), nullptr);
        EXPECT_EQ(image->sprite()->name(), "c_language_" + [&] {
            std::string name = LocalizationManager::LanguageName(static_cast<GameLanguage>(language));
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char may hold.
            for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return name;
        }());
        // Index 5 is German, set before the window was opened. Testing every index also proves
        // that no other language is marked.
        EXPECT_EQ(window->m_languageSelects[at]->gameObject().activeSelf(), language == 5);
    }
}

TEST_F(SideWindowTest, ChoosingALanguageStoresItAndClosesOnceItsBundleHasLoaded) {
    UIChangeLanguage* window = PopWindow<UIChangeLanguage>();
    ASSERT_NE(window, nullptr);
    window->m_languageButtons[0]->onClick().invoke();  // the current language
    // Six frames are enough for an accepted nickname window to hide, so a window still shown after
    // them was not closed by the click.
    Step(6);
    EXPECT_EQ(window->State, WindowState::Show);
    EXPECT_FALSE(DB::HasKey("UserLanguage"));

    window->m_languageButtons[5]->onClick().invoke();  // German
    // No frame has been stepped since the click, so the language, the previous language and the
    // stored value are all set within the click itself.
    EXPECT_EQ(LocalizationManager::CurLanguage(), GameLanguage::German);
    EXPECT_EQ(LocalizationManager::LastLanguage, GameLanguage::English);
    EXPECT_EQ(DB::GetInt("UserLanguage", -1), 5) << "stored before the load";
    // The number of frames the load takes is not fixed, so the test polls for the hidden window
    // and gives up after 60.
    ASSERT_TRUE(host.pumpUntil([&] { return window->State == WindowState::Hide; }, 60));
    EXPECT_EQ(Toast(), Local("Tip_LanguageChange"));
    // The line above would also pass if both sides gave the same wrong text. The literal proves
    // that the German text was loaded.
    EXPECT_EQ(Toast(), "Sprache geändert");
}

}  // namespace
}  // namespace tovanest
