// The operators' notices: which notice the login window's TryShow shows (the new-version notice
// once a day, else the language notice), when a notice record is available, which links its
// button may open, and the three seconds of locked input with a countdown.
#include "home/UINotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "platform/device/Log.h"
#include "platform/scene/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/text/DateTime.h"
#include "platform/time/Clocks.h"
#include "platform/ui/Text.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/home/NoticeTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using platform::DateTime;
using State_ = UIWindowManager::UIWindowState;

// The build the app runs as. The availability table below spells out 119, 120 and 121 in its
// records, so those must change together with this value.
constexpr int kBuild = 120;
// Wednesday 4 March 2026, 10:00 on the device.
const DateTime kNow(2026, 3, 4, 10, 0, 0);

// Appends the given members to a complete record. When a member repeats one of the base, the later
// one counts: adding "content":"" turns this into a record without content.
std::string Notice(const std::string& members) {
    return R"({"id":"spring","title":"Spring","content":"The spring rooms are here")" +
           (members.empty() ? std::string() : "," + members) + "}";
}

// Sets up the notice window with a fixed clock, a fixed build and scripted cloud flags, so each
// test chooses what the operators have published.
class NoticeTest : public testing::WindowWorld {
protected:
    NoticeTest() {
        host.runtime().clocks().setUtc(kNow);
        auto scripted = std::make_unique<testing::ScriptedFlags>();
        // The bare pointer is taken before ownership moves to CloudFlag. It lets tests change
        // flags later and may be used only until the destructor replaces the instance.
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        testing::RecordingLoader& loader = testing::StartApp(host, kBuild);
        loader.Skin.Url_RateUs = "https://store.test/tovanest";
        loader.app()->RefreshAppLanuchInfo();  // counts the login day, which opens the daily gates
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        // The install state is static, and tests below change it, so it is set here and put back
        // in the destructor.
        App::installState = App::InstallState::Normal;
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        notice = GetOnQuarterSecondShows<UINotice>();
        // Drops what the set-up logged, so that LoggedError finds only errors from the test
        // itself.
        platform::Log::clear();
    }
    ~NoticeTest() override {
        CloudFlag::SetInstance(nullptr);
        App::installState = App::InstallState::Normal;
    }

    // The flag's name ends in the language, so it must match the English chosen in the set-up. The
    // text is stored as it is, which lets tests publish broken records too.
    void Publish(const std::string& record) { flags->strings["CloudNotice_English"] = record; }
    std::string Title() const { return notice->textTitle->text(); }
    // TryShow, then the show's quarter second.
    void TryShow() {
        notice->TryShow();
        Step(3);
    }
    // The button once the lock is over, and the hide.
    void Press() {
        // 30 frames of 0.125 s, well past the three seconds of the lock; an earlier click would be
        // ignored. The steps after the click let the window finish hiding.
        Step(30);  // 3.75 s
        Click(*notice, "ImageBG");
        Step(3);
    }
    static bool LoggedError(const std::string& text) { return platform::Log::contains(platform::LogLevel::Error, text); }

    testing::ScriptedFlags* flags = nullptr;
    UINotice* notice = nullptr;
};

TEST_F(NoticeTest, ANewerVersionShowsTheUpgradeNoticeFirstAndTheLanguageNoticeAfterOnTheSameDay) {
    Publish(Notice(""));
    // 121 against build 120, so an upgrade is on offer.
    flags->ints["NewestVersion"] = kBuild + 1;

    TryShow();
    EXPECT_EQ(notice->State, State_::Show);
    EXPECT_TRUE(notice->showUpgrade);
    // The expected texts of the upgrade notice are the localisation keys themselves.
    EXPECT_EQ(Title(), "UINotice_Upgrade_Title");
    EXPECT_EQ(notice->textTips->text(), "UINotice_Upgrade_Content");
    EXPECT_EQ(notice->textBtn->text(), "UINotice_Upgrade_Button");
    // The mark "Notice_" plus id is written when a language notice is shown, so its absence proves
    // that the upgrade notice came alone.
    EXPECT_FALSE(DB::HasKey("Notice_spring")) << "the language notice was not considered";
    Press();
    ASSERT_EQ(notice->State, State_::Hide);
    // The upgrade button opens the rating address the set-up gave to the skin.
    EXPECT_EQ(platform::AppServices::openedURLs(), std::vector<std::string>{"https://store.test/tovanest"});

    // The daily gate for version 121 is now used up, so the same flags lead to the language
    // notice.
    TryShow();
    EXPECT_EQ(notice->State, State_::Show);
    EXPECT_FALSE(notice->showUpgrade);
    EXPECT_EQ(Title(), "Spring");
    EXPECT_EQ(notice->textTips->text(), "The spring rooms are here");
    EXPECT_EQ(notice->textBtn->text(), "UI_TapToContinue") << "the default label";
    EXPECT_EQ(DB::GetInt("Notice_spring"), 1);
    // Closes without the button, so there is no need to wait for the lock, and no link is opened.
    notice->Hide(false);

    // Version 122 has not been announced today, so its notice shows although the one for 121
    // already has.
    flags->ints["NewestVersion"] = kBuild + 2;
    TryShow();
    EXPECT_TRUE(notice->showUpgrade) << "a still newer version has a gate of its own";
}

TEST_F(NoticeTest, ANewestVersionThatIsNotAboveTheBuildLeavesOnlyTheLanguageNotice) {
    Publish(Notice(""));
    // The published version must be strictly above the build: 0, 119 and 120 all fail against 120.
    // The notice is not once-only, so it can show again in each pass.
    for (int newest : {0, kBuild - 1, kBuild}) {
        SCOPED_TRACE(newest);
        flags->ints["NewestVersion"] = newest;
        TryShow();
        EXPECT_FALSE(notice->showUpgrade);
        EXPECT_EQ(Title(), "Spring");
        notice->Hide(false);
    }
}

TEST_F(NoticeTest, AOnceOnlyNoticeShowsOnceAndAnyOtherEveryTime) {
    // The first show stores the mark for "spring"; with popOnce that mark makes the second TryShow
    // leave the window hidden.
    Publish(Notice(R"("popOnce":true)"));
    TryShow();
    EXPECT_EQ(notice->State, State_::Show);
    notice->Hide(false);
    TryShow();
    EXPECT_EQ(notice->State, State_::Hide) << "shown once on this device";

    // No popOnce and no title: the mark is still written, as the last check shows, but doesn't
    // stop a second show, and the title falls back to its default.
    Publish(R"({"id":"daily","content":"Hello again"})");
    for (int i = 0; i < 2; ++i) {
        TryShow();
        EXPECT_EQ(notice->State, State_::Show) << i;
        EXPECT_EQ(Title(), "UINotice_Title") << "the default title";
        notice->Hide(false);
    }
    EXPECT_EQ(DB::GetInt("Notice_daily"), 1);
}

TEST_F(NoticeTest, FlagTextThatIsBlankOrNotARecordShowsNothing) {
    // An empty text, a blank one, a cut-off object, an array and plain words. State None, rather
    // than Hide, shows that the window has never opened.
    for (const char* text : {"", "   ", "{\"id\":", "[1,2]", "not json"}) {
        SCOPED_TRACE(text);
        Publish(text);
        TryShow();
        EXPECT_EQ(notice->State, State_::None);
    }
}

// Each record on build 120, after an upgrade of the app, on Wednesday 4 March 2026 at 10:00.
TEST_F(NoticeTest, ARecordIsAvailableOnlyForItsBuildsInstallKindAndDates) {
    // With an upgrade as the start kind, userType 2 matches and userType 1 does not.
    App::installState = App::InstallState::Upgrade;
    struct Case {
        const char* what;
        std::string members;
        bool available;
    };
    // Each entry is added to the base record, so only the named limit differs. Build limits
    // include their ends: 120 passes as lowest and as highest build. A highest build of 0 means no
    // limit, since 120 would otherwise be above it. Times are compared with 10:00: a start at
    // 09:59 has begun, one at 10:01 has not.
    const std::vector<Case> cases = {
        {"no limits", "", true},
        {"highest build 0 and lowest 0", R"("minVersion":0,"maxVersion":0)", true},
        {"highest build is this one", R"("maxVersion":120)", true},
        {"highest build below", R"("maxVersion":119)", false},
        {"lowest build is this one", R"("minVersion":120)", true},
        {"lowest build above", R"("minVersion":121)", false},
        {"for upgrades", R"("userType":2)", true},
        {"for fresh installs", R"("userType":1)", false},
        {"started", R"("startTime":"2026-03-04 09:59:00")", true},
        {"starts later", R"("startTime":"2026-03-04 10:01:00")", false},
        {"not ended", R"("endTime":"2026-03-05")", true},
        {"ended", R"("endTime":"2026-03-04 09:00")", false},
        {"blank times", R"("startTime":" ","endTime":"")", true},
        {"a start that is no date", R"("startTime":"next tuesday")", false},
        {"an end that is no date", R"("endTime":"2026-13-45")", false},
        {"no content", R"("content":"")", false},
        {"blank content, a title", R"("content":"  ","title":"Hello")", false},
        {"no id", R"("id":"")", false},
    };
    for (const Case& c : cases) {
        std::optional<UINoticeData> record = UINoticeData::FromJson(Notice(c.members));
        // Parsing and availability are separate steps: a record with a bad date or an empty id
        // still parses, and is turned down only by IsAvailable.
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(record->IsAvailable(), c.available) << c.what;
    }
    // A date that can't be read makes the record unavailable instead of lifting the limit, and the
    // error names the text. A blank time, by contrast, is no limit.
    EXPECT_TRUE(LoggedError("\"next tuesday\" is not a date"));
    EXPECT_TRUE(LoggedError("\"2026-13-45\" is not a date"));

    // For the other two start kinds the same record is refused, so userType 2 means upgrades
    // alone.
    App::installState = App::InstallState::Install;
    EXPECT_FALSE(UINoticeData::FromJson(Notice(R"("userType":2)"))->IsAvailable()) << "a fresh install";
    App::installState = App::InstallState::Normal;
    EXPECT_FALSE(UINoticeData::FromJson(Notice(R"("userType":2)"))->IsAvailable()) << "a normal start";
}

TEST_F(NoticeTest, ARecordOutsideItsDatesIsNotShown) {
    Publish(Notice(R"("endTime":"2026-03-01")"));
    TryShow();
    EXPECT_EQ(notice->State, State_::None);
    // The device's date, 4 March, lies between these two dates, while the end of 1 March above has
    // passed.
    Publish(Notice(R"("startTime":"2026-03-01","endTime":"2026-03-31")"));
    TryShow();
    EXPECT_EQ(notice->State, State_::Show);
}

// Needs no window or host, because the check is a static function on the text alone.
TEST(NoticeLinks, OnlyWebPagesAndStoreLinksMayBeOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://tovanest.test/news", true},
        {"http://tovanest.test/news", true},
        {"HTTPS://tovanest.test/news", true},
        {"market://details?id=com.example.tovanest", true},
        {"itms-apps://apps.example.com/app/id1", true},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///data/data/com.example.tovanest/prefs.sqlite", false},
        {"intent://pay#Intent;scheme=bank;end", false},
        {"mailto:support@tovanest.test", false},
        {"tel:+100000", false},
        {"//tovanest.test/news", false},
        {"tovanest.test/news", false},
        {"https://tovanest.test/a b", false},
        {"https://tovanest.test/\nfile:///etc", false},
        {" https://tovanest.test", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UINoticeData::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST_F(NoticeTest, TheButtonOpensOnlyAllowedLinksAndThenMayQuit) {
    // A refused link affects only the opening: the press still closes the window, and the error
    // log names the link.
    Publish(R"({"id":"bad","content":"Tap","url":"file:///data/prefs.sqlite"})");
    TryShow();
    Press();
    EXPECT_EQ(notice->State, State_::Hide) << "the window still closes";
    EXPECT_TRUE(platform::AppServices::openedURLs().empty()) << "the refused link was not opened";
    EXPECT_TRUE(LoggedError("refused to open the link \"file:///data/prefs.sqlite\""));
    EXPECT_TRUE(platform::AppServices::quitRequests().empty()) << "no quit without closeApp";

    Publish(Notice(R"("url":"https://tovanest.test/news","closeApp":true)"));
    TryShow();
    // Waits out the lock and clicks directly instead of using Press, whose extra frames after the
    // click would run after the application has quit.
    Step(30);
    Click(*notice, "ImageBG");  // the application quits at the end of this frame
    // The list holds one address because the refused link of the first notice never got into it.
    EXPECT_EQ(platform::AppServices::openedURLs(), std::vector<std::string>{"https://tovanest.test/news"});
    EXPECT_EQ(platform::AppServices::quitRequests().size(), 1u) << "opened the link, then quit";
}

TEST_F(NoticeTest, InputIsLockedForThreeSecondsWithACountdown) {
    Publish(Notice(R"("url":"https://tovanest.test/news")"));
    notice->TryShow();
    // The first frame already shows the count of 3 and the grey label, before the show's quarter
    // second is over.
    Step(1, 0.125f);
    EXPECT_EQ(notice->countDown->text(), "3");
    EXPECT_TRUE(notice->countObj->gameObject().activeSelf());
    EXPECT_EQ(notice->textBtn->color(), platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
    Step(2, 0.125f);
    ASSERT_EQ(notice->State, State_::Show);
    ASSERT_TRUE(notice->locked);

    std::vector<std::string> counts;
    // Each click takes two halves of 0.0625 s, so a pass lasts 0.125 s and 22 passes last 2.75 s.
    // Both ways of closing are tried in each pass.
    for (int i = 0; i < 22; ++i) {  // 2.75 s of the lock
        notice->TriggerBackKey();
        Click(*notice, "ImageBG", 0.0625f, 0.0625f);
        // Adds a number only when it changes, so 22 readings shrink to the three different counts.
        if (counts.empty() || counts.back() != notice->countDown->text()) counts.push_back(notice->countDown->text());
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(notice->State, State_::Show) << "neither the back key nor the button acted";
    EXPECT_TRUE(platform::AppServices::openedURLs().empty());

    // Another 0.25 s brings the lock to its full 3 s: the count disappears and the label turns
    // white.
    Step(2, 0.125f);
    EXPECT_FALSE(notice->locked);
    EXPECT_FALSE(notice->countObj->gameObject().activeSelf());
    EXPECT_EQ(notice->textBtn->color(), platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
    notice->TriggerBackKey();
    Step(3);
    EXPECT_EQ(notice->State, State_::Hide) << "the back key acts as the button";
    // A single entry: the back key opened the link once, and none of the presses during the lock
    // were kept for later.
    EXPECT_EQ(platform::AppServices::openedURLs(), std::vector<std::string>{"https://tovanest.test/news"});
}

}  // namespace
}  // namespace tovanest
