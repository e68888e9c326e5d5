/*
 * Checks when the app schedules local notifications and which openings it reports to analytics.
 * The fixture starts an app in the test group with fixed texts, a captured event list and a clock
 * it can set. Tests place the tool in the scene, hand it the minutes until the hearts are full and
 * send the host to the background, which is when the notices are scheduled. Membership of the
 * group, the accepted hours and the once-a-day limit on reports are tested separately.
 */
#include "framework/services/NotificationTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/framework/AppTestSupport.h"
#include "framework/app/AppSkin.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/Notifications.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/time/Clocks.h"
#include "tests/support/ScriptedFlags.h"

using platform::DateTime;
using platform::DateTimeKind;
using platform::Notifications;
using tovanest::AppSkin;
using tovanest::NotificationTool;

namespace {

class NotificationToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader = &tovanest::testing::StartApp(host);
        tovanest::App::Instance->RefreshAppLanuchInfo();  // records today as the login day
        m_develop = tovanest::App::developMode;
        tovanest::App::developMode = true;
        tovanest::GameDebug::CloseLog = false;
        JoinTest(AppSkin::Solvane(), 1);
        tovanest::LocalizationManager::m_LocalizationData = {
            {"HeartNotification_Title", "Lives full"},
            {"HeartNotification_Content", "Come back and play"},
            {"RewardNotification_Title", "A reward waits"},
            {"RewardNotification_Content", "Collect it now"},
        };
        // The handler holds this fixture's address, so TearDown has to remove it before the
        // fixture goes away.
        NotificationTool::AnalyticsEvent = [this](const std::string& name) { events.push_back(name); };
        SetLocalTime(15, 0);
    }
    void TearDown() override {
        NotificationTool::AnalyticsEvent = nullptr;
        // Static like the handler above: minutes left over here would schedule notices in a later
        // test.
        NotificationTool::heartMaxMinutes = 0;
        tovanest::LocalizationManager::m_LocalizationData.clear();
        tovanest::CloudFlag::SetInstance(nullptr);
        tovanest::App::developMode = m_develop;
    }

    // Sets both halves of the membership, the edition and the flag. It can be called again within
    // a test, because each call installs a new flag source in place of the last.
    void JoinTest(const AppSkin& edition, int flag) {
        loader->Skin = edition;
        auto flags = std::make_unique<testsupport::ScriptedFlags>();
        flags->ints["NotificationABTest"] = flag;
        flags->completeLoads = true;
        tovanest::CloudFlag::SetInstance(std::move(flags));
    }
    // A time of the day the app started on (its login day).
    void SetLocalTime(int hour, int minute) {
        // The time is marked as local because the accepted hours are hours of the local day. Fire
        // times are likewise turned into local time before they are compared.
        host.runtime().clocks().setUtc(DateTime(2024, 1, 1, hour, minute, 0, 0, DateTimeKind::Local));
    }
    // The component as the scene holds it; it starts in the next frame.
    NotificationTool& PlaceTool() {
        auto& tool = platform::Scene::createObject("NotificationTool").addComponent<NotificationTool>();
        host.step();
        return tool;
    }

    platform::TestHost host;
    tovanest::testing::RecordingLoader* loader = nullptr;
    std::vector<std::string> events;
    bool m_develop = false;
};

TEST_F(NotificationToolTest, TheTestGroupIsTheFirstEditionWithTheFlagAtOne) {
    struct Case {
        const AppSkin& edition;
        int flag;
        bool member;
    };
    // Both halves are needed, and the flag must be exactly 1: a value of 2 does not count, and
    // neither does 1 with another edition.
    const Case cases[] = {
        {AppSkin::Solvane(), 1, true},
        {AppSkin::Solvane(), 0, false},
        {AppSkin::Solvane(), 2, false},
        {AppSkin::Skin2(), 1, false},
        {AppSkin::Empty(), 1, false},
    };
    for (const Case& c : cases) {
        JoinTest(c.edition, c.flag);
        EXPECT_EQ(NotificationTool::IsNotificationBUser(), c.member) << c.edition.Index << " " << c.flag;
    }
}

TEST_F(NotificationToolTest, OutsideTheTestGroupNothingIsScheduledOrReported) {
    JoinTest(AppSkin::Skin2(), 1);
    // An opening and a heart time are both supplied, so the empty results below come from the
    // missing membership and not from a lack of input.
    Notifications::simulateOpenedBy(std::string(NotificationTool::OPEN_FROM_HEART));
    PlaceTool();
    NotificationTool::SetHeartMaxMinutes(60);
    EXPECT_EQ(NotificationTool::heartMaxMinutes, 0);
    host.sendToBackground();
    EXPECT_TRUE(Notifications::pending().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(NotificationToolTest, LeavingSchedulesTheLivesFullNoticeAndTheReminder) {
    auto& tool = PlaceTool();
    EXPECT_TRUE(tool.m_init);
    EXPECT_TRUE(Notifications::isInitialized());

    // Zero minutes are raised to the smallest delay of 30, and 15:30 lies within the accepted
    // hours, so the value is taken.
    NotificationTool::SetHeartMaxMinutes(0);  // the hearts are full at 15:00
    EXPECT_EQ(NotificationTool::heartMaxMinutes, 30);
    // The clock moves on before the app is left, to show from which moment the delay counts.
    SetLocalTime(15, 10);
    host.sendToBackground();

    const auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 2u);
    const auto& heart = pending[0];
    EXPECT_EQ(heart.notification.title, "Lives full");
    EXPECT_EQ(heart.notification.body, "Come back and play");
    EXPECT_EQ(heart.notification.smallIcon, "iconheart");
    EXPECT_EQ(heart.notification.data, "OpenFromHeart");
    // The 30 minutes run from leaving at 15:10, which gives 15:40; counted from the call at 15:00
    // it would have been 15:30.
    EXPECT_EQ(heart.fireTimeUtc.toLocalTime(), DateTime(2024, 1, 1, 15, 40, 0));
    const auto& reward = pending[1];
    EXPECT_EQ(reward.notification.title, "A reward waits");
    EXPECT_EQ(reward.notification.body, "Collect it now");
    EXPECT_EQ(reward.notification.smallIcon, "iconreward");
    EXPECT_EQ(reward.notification.data, "OpenFromReward");
    // Three hours after the lives notice: 15:40 becomes 18:40.
    EXPECT_EQ(reward.fireTimeUtc.toLocalTime(), DateTime(2024, 1, 1, 18, 40, 0));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "<NotifacationTool>"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "Send notification30"));

    // Back and away again without a heart change: nothing new.
    host.bringToForeground();
    // Coming back resets the minutes to 0, and leaving with 0 schedules no further pair.
    EXPECT_EQ(NotificationTool::heartMaxMinutes, 0);
    host.sendToBackground();
    EXPECT_EQ(Notifications::pending().size(), 2u);
}

TEST_F(NotificationToolTest, TheDelayIsTakenOnlyWhenTheNoticeWouldComeInTheDay) {
    struct Case {
        int hour;
        int minute;
        int minutes;
        int expected;  // after a start (0), then this call
    };
    // The notice must fall from 10:00 up to, but not including, 22:00. At 21:00, 59 minutes give
    // 21:59 and are taken, while 60 give 22:00 and are refused. The time wraps past midnight:
    // 23:00 plus 660 minutes, or eleven hours, is 10:00 the next day and is taken.
    const Case cases[] = {
        {21, 0, 100, 0},  // 22:40: outside, the value after a start stays
        {9, 0, 60, 60},   // 10:00
        {9, 0, 59, 0},    // 09:59
        {21, 0, 59, 59},  // 21:59
        {21, 0, 60, 0},   // 22:00
        {15, 0, 10, 30},  // at least half an hour
        {15, 0, -5, 30},
        {23, 0, 660, 660},  // 10:00 the next day
    };
    PlaceTool();
    for (const Case& c : cases) {
        // A refused call leaves the old value alone, so without this reset a row expecting 0 would
        // show the result of the row before.
        NotificationTool::heartMaxMinutes = 0;
        SetLocalTime(c.hour, c.minute);
        NotificationTool::SetHeartMaxMinutes(c.minutes);
        EXPECT_EQ(NotificationTool::heartMaxMinutes, c.expected) << c.hour << ":" << c.minute << " +" << c.minutes;
    }
    // Outside the window an earlier value is kept.
    SetLocalTime(12, 0);
    // 12:00 plus 90 minutes is 13:30 and is taken. The next call would land at 22:40, so it is
    // refused and 90 remains.
    NotificationTool::SetHeartMaxMinutes(90);
    SetLocalTime(21, 0);
    NotificationTool::SetHeartMaxMinutes(100);
    EXPECT_EQ(NotificationTool::heartMaxMinutes, 90);
}

TEST_F(NotificationToolTest, OpeningsAreReportedOncePerDay) {
    // Set before the tool is placed, because the opening is reported in the tool's first frame.
    Notifications::simulateOpenedBy(std::string(NotificationTool::OPEN_FROM_HEART));
    auto& tool = PlaceTool();
    // One opening gives two events, one name with a colon and one with an underscore, so the sizes
    // below count in pairs.
    EXPECT_EQ(events, (std::vector<std::string>{"Notification:OpenFromHeart", "Notification_OpenFromHeart"}));

    // Opened from it again the same day.
    host.sendToBackground();
    host.bringToForeground();
    EXPECT_EQ(events.size(), 2u);

    events.clear();
    // The limit is kept per kind of opening: the heart report earlier that day does not block the
    // first reward report, but the second reward call adds nothing. An opening from the test
    // notification is not reported.
    tool.OnAnalysis(std::string(NotificationTool::OPEN_FROM_REWARD));
    tool.OnAnalysis(std::string(NotificationTool::OPEN_FROM_REWARD));
    tool.OnAnalysis(std::string(NotificationTool::OPEN_FROM_TEST));
    EXPECT_EQ(events, (std::vector<std::string>{"Notification:OpenFromReward", "Notification_OpenFromReward"}));

    platform::Log::clear();
    // A missing text and an empty one take the same way out: a log line and no event.
    tool.OnAnalysis(std::nullopt);
    tool.OnAnalysis(std::string());
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Info, "Null Str."), 2u);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(NotificationToolTest, DeveloperAndRepeatNotifications) {
    auto& tool = PlaceTool();
    NotificationTool::SendTestNotification();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "Send test notification success!"));
    tool.SendRepeatNotification(5);
    const auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].notification.title, "A reward waits");
    EXPECT_EQ(pending[0].notification.data, "OpenFromTest");
    EXPECT_EQ(pending[0].notification.smallIcon, "iconreward");
    // Here the delay is a fixed 30 seconds, and the test notice borrows the reward's title and
    // icon; only its data sets it apart.
    EXPECT_EQ(pending[0].notification.delaySeconds, 30.0);
    EXPECT_EQ(pending[1].notification.title, "Game Title");
    EXPECT_EQ(pending[1].notification.body, "Repeat Notification");
    // The argument is in minutes: 5 times 60 gives 300 seconds until the first notice. The repeat
    // interval below is in seconds.
    EXPECT_EQ(pending[1].notification.delaySeconds, 300.0);
    EXPECT_EQ(pending[1].notification.repeatIntervalSeconds, 30.0);
}

}  // namespace
