/*
 * Tests the clipboard, link opening, quitting and local notifications through their static calls.
 * Those calls take no runtime argument, so what they show belongs to the TestHost or Runtime alive
 * at that moment, and each test builds its own before using them. Time moves by hand, in frames
 * through step and run or in background time through advanceWhileBackground, which lets the tests
 * compare frame numbers and fire times exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/services/AppServices.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Notifications.h"
#include "platform/testing/TestHost.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

TEST(ClipboardTest, StoresTextPerRuntime) {
    {
        // The inner scope matters: this host must be destroyed before the next one is built, or
        // the empty clipboard below would prove nothing.
        TestHost host;
        EXPECT_EQ(Clipboard::text(), "");
        Clipboard::setText("invite code 7Q2");
        EXPECT_EQ(Clipboard::text(), "invite code 7Q2");
    }
    TestHost next;
    EXPECT_EQ(Clipboard::text(), "");
}

TEST(OpenUrlTest, RecordsTheLinkAndARealtimeRunLogsIt) {
    struct Case {
        RunMode mode;
        bool logged;
    };
    // Both modes must record the link, but just the realtime run writes it to the log. Expecting
    // exactly one URL in the second round also shows that the record starts empty with a new
    // Runtime.
    for (const Case& c : {Case{RunMode::Simulated, false}, Case{RunMode::Realtime, true}}) {
        SCOPED_TRACE(c.mode == RunMode::Realtime ? "realtime" : "simulated");
        // Capture has to be on before the Runtime exists, and the clear drops the first round's
        // lines, which would otherwise satisfy the second round's checks.
        Log::setCapture(true);
        Log::clear();
        RuntimeOptions options;
        options.mode = c.mode;
        Runtime runtime(options);
        AppServices::openURL("mailto:help@example.com?subject=Hi");
        AppServices::openURL("");  // refused
        EXPECT_EQ(AppServices::openedURLs(), (std::vector<std::string>{"mailto:help@example.com?subject=Hi"}));
        EXPECT_EQ(Log::contains(LogLevel::Info, "mailto:help@example.com?subject=Hi"), c.logged);
        EXPECT_TRUE(Log::contains(LogLevel::Error, "empty"));
    }
}

// Quits in the update of the given frame.
class QuitsInFrame : public Behaviour {
public:
    int64_t frame = 3;
    int code = 4;
    bool gotQuit = false;
    void update() override {
        // Compares for equality, so the quit is requested once, in the update that sees this frame
        // number.
        if (Time::frameCount() == frame) AppServices::quit(code);
    }
    void onApplicationQuit() override { gotQuit = true; }
};

TEST(QuitTest, QuitEndsRunWithItsCode) {
    TestHost host;
    auto& quitter = Scene::createObject("Quitter").addComponent<QuitsInFrame>();
    RunOptions options;
    // Far more frames than needed: a run that ignored the quit would report 100 instead of 3.
    options.frames = 100;
    int exitCode = host.runtime().run(options);
    EXPECT_EQ(exitCode, 4);
    EXPECT_TRUE(host.runtime().hasQuit());
    EXPECT_EQ(host.runtime().frameCount(), 3);
    EXPECT_EQ(AppServices::quitRequests(), (std::vector<int>{4}));
    (void)quitter;
}

TEST(QuitTest, AQuitAskedForInAFrameEndsThatFrame) {
    TestHost host;
    auto& quitter = Scene::createObject("Quitter").addComponent<QuitsInFrame>();
    // The first step is frame 1, so the first step must leave the runtime going and the second
    // must end it. Code 0 shows that hasQuit does not depend on a nonzero exit code.
    quitter.frame = 2;
    quitter.code = 0;
    host.step();
    EXPECT_FALSE(host.runtime().hasQuit());
    host.step();
    EXPECT_TRUE(host.runtime().hasQuit());
    EXPECT_EQ(host.runtime().exitCode(), 0);
}

class NotificationsTest : public ::testing::Test {
protected:
    TestHost host;
    // Delays are in seconds: 30 * 60 is 1800, half an hour. The last value is the repeat interval,
    // where 0 means shown once.
    LocalNotification heart{"Lives full", "Come back", 30 * 60, "iconheart", "", "OpenFromHeart", 0};
    LocalNotification reward{"Reward", "Claim it", 210 * 60, "iconreward", "big", "OpenFromReward", 0};
};

TEST_F(NotificationsTest, ScheduleReturnsIdsAndKeepsThemPending) {
    // The refused call uses up no id, as the first accepted one below still gets 1.
    EXPECT_EQ(Notifications::schedule(heart), -1);  // before initialize
    EXPECT_TRUE(Log::contains(LogLevel::Error, "before initialize"));
    Notifications::initialize();
    // No frame runs between here and the schedule calls, so the clock stands still and the fire
    // times can be compared for equality.
    DateTime start = Clock::utcNow();
    EXPECT_EQ(Notifications::schedule(heart), 1);
    EXPECT_EQ(Notifications::schedule(reward), 2);
    auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 1);
    EXPECT_EQ(pending[0].notification.smallIcon, "iconheart");
    EXPECT_EQ(pending[0].notification.data, "OpenFromHeart");
    EXPECT_EQ(pending[0].fireTimeUtc, start + TimeSpan::fromMinutes(30));
    EXPECT_EQ(pending[1].fireTimeUtc, start + TimeSpan::fromMinutes(210));
    EXPECT_EQ(pending[1].notification.largeIcon, "big");
}

TEST_F(NotificationsTest, ShownNotificationsLeaveThePendingListButRepeatingOnesStay) {
    Notifications::initialize();
    // First due after 60 seconds, then again every 30.
    LocalNotification repeat{"Game Title", "Repeat Notification", 60, "", "", "", 30};
    Notifications::schedule(heart);
    Notifications::schedule(reward);
    Notifications::schedule(repeat);
    host.sendToBackground();
    // After 45 minutes the 30-minute notification has been shown and is gone, the 210-minute one
    // is still waiting, and the repeating one has fired but keeps id 3.
    host.runtime().advanceWhileBackground(TimeSpan::fromMinutes(45));
    host.bringToForeground();
    std::vector<int> ids;
    for (const auto& n : Notifications::pending()) ids.push_back(n.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
    Notifications::cancelAll();
    EXPECT_TRUE(Notifications::pending().empty());
}

TEST_F(NotificationsTest, InvalidTimesAreRefused) {
    Notifications::initialize();
    struct Case {
        double delay;
        double repeat;
    };
    // A negative delay, a delay that is not a number and a negative interval. NaN needs its own
    // row because a plain "less than zero" test is false for it.
    for (const Case& c : {Case{-1, 0}, Case{std::nan(""), 0}, Case{10, -5}}) {
        LocalNotification n = heart;
        n.delaySeconds = c.delay;
        n.repeatIntervalSeconds = c.repeat;
        EXPECT_EQ(Notifications::schedule(n), -1);
    }
    EXPECT_TRUE(Notifications::pending().empty());
}

TEST_F(NotificationsTest, OpenedWithDataIsWhatATestSays) {
    EXPECT_EQ(Notifications::openedWithData(), std::nullopt);
    Notifications::simulateOpenedBy("OpenFromHeart");
    EXPECT_EQ(Notifications::openedWithData(), std::optional<std::string>("OpenFromHeart"));
    Notifications::initialize();  // initialising again keeps it
    EXPECT_EQ(Notifications::openedWithData(), std::optional<std::string>("OpenFromHeart"));
    Notifications::simulateOpenedBy(std::nullopt);
    EXPECT_EQ(Notifications::openedWithData(), std::nullopt);
}

}  // namespace
