// The collection event's calendar, its stored record, its level ladder and its icons: a kind's
// window opens at local midnight of its weekday for its days; the record belongs to the window
// whose start it holds (within 10 s); two open windows at once keep the event closed; a kind
// without a ladder never opens; experience climbs the ladder and pays each completed level.
#include "events/CollectElementManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/stage/StageData.h"
#include "content/GameBundleManager.h"
#include "framework/data/DB.h"
#include "home/GameAnswers.h"
#include "home/app/TovanesteApp.h"
#include "framework/data/LocalizationManager.h"
#include "platform/json/Json.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "player/GlobalVars.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "tests/events/CollectElementKinds.h"
#include "tests/events/EventWindowWorld.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using EType = CollectElementManager::EType;
using Data = CollectElementManager::CollectElementData;

// Monday 28 December 2026, 00:00 local: the purple kind's window opens (Monday for 3 days); the
// fly-bomb kind's opens on Thursday 31 December for 4 days.
const DateTime kMonday(2026, 12, 28, 0, 0, 0);

// Fractions are allowed and negatives go back: Days(6.5) is Sunday 3 January 2027 at noon, and
// Days(-1.5) is Saturday 26 December at noon.
DateTime Days(double days) { return kMonday + TimeSpan::fromDays(days); }

CommonReward Diamonds(int count) { return CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, count, 0}; }
CommonReward Item(GameItem item, int count = 1) { return CommonReward{ResType::Item, item, count, 0}; }

// The base class sets up the clock, flags, inventory and reward manager, and this fixture adds the
// two test kinds and a cleared record. No manager exists until a test calls Start(), so the test
// can first change a ladder or store a record for the manager to find.
class CollectElementTest : public testing::EventWindowWorld {
protected:
    CollectElementTest() {
        // The open level and the player's stage are equal, which is just enough for the event to
        // open. One stage less keeps it closed.
        values.OpenCollectElementLevel = 10;
        LocalUser::Current().AvailabeStage = 10;
        DB::DeleteKey(Data::kKey);
        // Nine o'clock on Monday lies inside the purple window, so a test that leaves the clock
        // alone gets the purple kind.
        At(kMonday + TimeSpan::fromHours(9));
        // Cleared last, so that Logged() finds only what the test itself causes.
        platform::Log::clear();
    }
    // This body runs before the members and the base class are torn down, so the manager goes
    // while the kinds and the services still exist. The stage data and the stored record are
    // global and would otherwise reach the next test.
    ~CollectElementTest() override {
        manager.reset();
        GlobalVars::CurStageData.reset();
        DB::DeleteKey(Data::kKey);
    }

    // A new process: a fresh manager that reads the store.
    CollectElementManager& Start() {
        // The old manager has to go before the new one is built. A second manager does not take
        // over `instance`, so assigning straight away would construct the new one while the old
        // still held that place. References from an earlier Start() dangle after this line.
        manager.reset();
        manager = std::make_unique<CollectElementManager>();
        return *manager;
    }
    // Reads the store afresh instead of asking the manager, so a test can tell what was saved from
    // what is only in memory. It is empty when there is no record.
    static std::optional<Data> Stored() { return Data::Load(); }
    // Call it before Start(), because a manager picks up the record when it is constructed.
    static void Store(const Data& data) { data.Save(); }
    // AddExp multiplies its count by the difficulty of the current stage, so this has to come
    // before the AddExp it is meant to affect.
    void PlayLevelOf(StageData::StageDifficuty difficulty) {
        GlobalVars::CurStageData = std::make_unique<StageData>();
        GlobalVars::CurStageData->Difficuty = difficulty;
    }

    // Declared before the manager, so the setting source is in place first and is restored last.
    // The settings are static and handed out by pointer, so a test's change to them reaches a
    // manager that is already running; the next fixture fills them anew.
    testing::CollectElementKinds kinds;
    std::unique_ptr<CollectElementManager> manager;
};

// One manager serves all the cases and only the clock moves, so the answers must follow the
// current time and not the time the manager was made.
TEST_F(CollectElementTest, AKindIsOpenFromItsStartDaysMidnightForItsDaysEveryWeek) {
    struct Case {
        const char* what;
        DateTime now;
        bool open;
        // Expected even while the window is closed: the latest start day at or before now, not the
        // next one.
        DateTime start;
    };
    // The end is exclusive. Monday plus 3 days is Thursday 00:00, and at that instant the window
    // is already closed, while one second earlier it is open. For the Saturday before, the latest
    // Monday is Days(-7), whose window ended at Days(-4).
    const Case cases[] = {
        {"Monday 00:00", kMonday, true, kMonday},
        {"Wednesday 23:59:59", Days(3) - TimeSpan::fromSeconds(1), true, kMonday},
        {"Thursday 00:00", Days(3), false, kMonday},
        {"Sunday noon: the previous Monday", Days(6.5), false, kMonday},
        {"Sunday 23:59:59", Days(7) - TimeSpan::fromSeconds(1), false, kMonday},
        {"next Monday 00:00, across the new year", Days(7), true, Days(7)},
        {"Saturday before at noon", Days(-1.5), false, Days(-7)},
    };
    CollectElementManager& collect = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        At(c.now);
        EXPECT_EQ(collect.IsOpenTime(EType::CollectPurple), c.open);
        EXPECT_EQ(collect.GetStartTime(EType::CollectPurple), c.start);
        EXPECT_EQ(collect.GetEndTime(EType::CollectPurple), c.start + TimeSpan::fromDays(3));
    }
    // A window of a week or more never closes.
    kinds.purple.m_totalDays = 7;
    // Late on Sunday, a time at which the three-day window was closed.
    At(Days(6.99));
    EXPECT_TRUE(collect.IsOpenTime(EType::CollectPurple));
}

// The clock stays at Monday 09:00, so the open window is the purple one starting at kMonday. Each
// case stores a record, starts a new manager and lets DetectActive decide whether the record still
// belongs to that window.
TEST_F(CollectElementTest, TheStoredRecordBelongsToTheWindowWhoseStartItHoldsWithinTenSeconds) {
    struct Case {
        const char* what;
        EType type;
        int64_t offsetSeconds;
        bool kept;
    };
    // The limit itself is excluded: 5 s either way keeps the record, 10 s does not. The kind must
    // match as well, so a fly-bomb record with the very same start is replaced.
    const Case cases[] = {
        {"exactly the start", EType::CollectPurple, 0, true},
        {"5 s late", EType::CollectPurple, 5, true},
        {"5 s early", EType::CollectPurple, -5, true},
        {"10 s late", EType::CollectPurple, 10, false},
        {"last week's", EType::CollectPurple, -7 * 24 * 3600, false},
        {"the other kind's", EType::CollectFlyBomb, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data old(c.type, kMonday + TimeSpan::fromSeconds(static_cast<double>(c.offsetSeconds)));
        old.currentLevel = 2;
        old.currentExp = 50;
        old.hasFirstShow = true;
        Store(old);
        CollectElementManager& collect = Start();
        // Construction loads the record without judging it. Only DetectActive compares its kind
        // and start with the open window.
        EXPECT_EQ(collect.GetCurrentLevel(), 2) << "the record loads as stored";
        collect.DetectActive();
        EXPECT_TRUE(collect.IsActive());
        const std::optional<Data> stored = Stored();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type, EType::CollectPurple);
        EXPECT_EQ(stored->currentLevel, c.kept ? 2 : 0);
        EXPECT_EQ(stored->currentExp, c.kept ? 50 : 0);
        EXPECT_EQ(stored->hasFirstShow, c.kept);
        // A kept record keeps its own start time: one stored 5 s late stays 5 s late and is not
        // moved to midnight.
        EXPECT_EQ(stored->startTime, c.kept ? old.startTime : kMonday.ticks());
        EXPECT_EQ(collect.GetLastShowLevel(), c.kept ? 2 : 0) << "a new record is shown from its start";
    }
}

// Each condition is broken alone and put back before the next, so a closed event has a single
// cause.
TEST_F(CollectElementTest, ItOpensOnlyWithTheSwitchTheStageAndExactlyOneWindow) {
    CollectElementManager& collect = Start();
    collect.DetectActive();
    EXPECT_TRUE(collect.IsActive());
    EXPECT_EQ(collect.GetElement(), GameElements::Block);
    EXPECT_EQ(collect.GetElementStr(), "element_item5");

    LocalUser::Current().AvailabeStage = 9;
    collect.DetectActive();
    EXPECT_FALSE(collect.IsActive()) << "below the open stage";
    LocalUser::Current().AvailabeStage = 10;

    flags->ints["CloudSwitchCollectElement"] = 0;
    collect.DetectActive();
    EXPECT_FALSE(collect.IsActive()) << "the switch is off";
    // Removes the scripted answer, so the later steps run with the switch as it was at first.
    flags->ints.erase("CloudSwitchCollectElement");

    At(Days(3));  // Thursday: the fly-bomb kind's window replaces the purple record
    collect.DetectActive();
    EXPECT_TRUE(collect.IsActive());
    EXPECT_EQ(collect.GetCurrentID(), EType::CollectFlyBomb);
    EXPECT_EQ(collect.GetElement(), GameElements::FlyBomb);

    // Both kinds on Mondays: the overlap is logged and nothing opens, though the second kind's
    // check has replaced the record.
    kinds.flyBomb.m_startDay = platform::DayOfWeek::Monday;
    // Monday 4 January at 01:00, when the purple window (3 days) and the moved fly-bomb window (4
    // days) are both open.
    At(Days(7) + TimeSpan::fromHours(1));
    // Ensures that the overlap message found below comes from this one DetectActive.
    platform::Log::clear();
    collect.DetectActive();
    EXPECT_FALSE(collect.IsActive());
    EXPECT_TRUE(Logged("活动开启时间配置重叠了！"));
    EXPECT_TRUE(Logged("CollectElementManager"));
    EXPECT_FALSE(collect.CheckOpen());
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->type, EType::CollectFlyBomb);
}

TEST_F(CollectElementTest, AKindWithoutALadderIsLoggedAtStartAndNeverOpens) {
    // Emptied before Start(), because the ladders are checked and logged while the manager is
    // being constructed.
    kinds.purple.m_rewardConfig.clear();
    CollectElementManager& collect = Start();
    EXPECT_TRUE(Logged("奖励配置错误: CollectPurple"));
    EXPECT_FALSE(Logged("奖励配置错误: CollectFlyBomb"));
    collect.DetectActive();
    EXPECT_FALSE(collect.IsActive()) << "its window would open on Monday";
    EXPECT_FALSE(Stored()) << "no record is made for it";
    At(Days(3));
    collect.DetectActive();
    EXPECT_TRUE(collect.IsActive()) << "the other kind opens as usual";
}

TEST_F(CollectElementTest, ASecondManagerLeavesTheFirstInPlace) {
    CollectElementManager& first = Start();
    {
        // Neither the construction of the second manager nor its destruction at the end of this
        // scope may touch `instance`, which belongs to the first.
        CollectElementManager second;
        EXPECT_EQ(CollectElementManager::instance, &first);
    }
    EXPECT_EQ(CollectElementManager::instance, &first);
}

TEST_F(CollectElementTest, AnUnreadableRecordIsLoggedAndTheNextOpenWindowStartsAFreshOne) {
    // Text that cannot be parsed must not stop the manager from starting: it logs, leaves
    // CurrentData empty, and a new record appears only when DetectActive finds an open window.
    DB::SetString(Data::kKey, "{not json");
    CollectElementManager& collect = Start();
    EXPECT_TRUE(Logged("CollectBlockData"));
    EXPECT_FALSE(collect.CurrentData);
    collect.DetectActive();
    EXPECT_TRUE(collect.IsActive());
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->currentLevel, 0);
}

TEST_F(CollectElementTest, ExperienceClimbsTheLadderPayingEachCompletedLevelInOrder) {
    // Index 1 is level 2. Its different amount shows that each level pays its own reward and not
    // that of its neighbour.
    kinds.purple.m_rewardConfig[1].m_rewards.commonReward = {Diamonds(5000)};
    Data data(EType::CollectPurple, kMonday);
    data.currentExp = 30;
    Store(data);
    CollectElementManager& collect = Start();
    collect.DetectActive();
    const int before = LocalUser::Current().Money;
    collect.AddExp(250);  // 70 complete level 1; 180 stay in level 2, which needs 200
    EXPECT_EQ(collect.GetCurrentLevel(), 1);
    EXPECT_EQ(collect.GetCurrentExp(), 180);
    // The whole gain of the last call, not the 180 left over after the level-up.
    EXPECT_EQ(collect.GetLastElementCount(), 250);
    EXPECT_EQ(LocalUser::Current().Money - before, 1000);
    EXPECT_EQ(Stored()->currentExp, 180);
    EXPECT_TRUE(collect.NeedShowAnim()) << "the home screen has not shown the gain yet";
    // The shown values stay at what they were before the gain, so the home screen can animate from
    // 30 to the new state.
    EXPECT_EQ(collect.GetLastShowExp(), 30);

    // 180 + 320 = 500: 200 of it finish level 2 and the other 300 finish level 3. The current
    // level counts completed levels, so 3 on a ladder of three means finished.
    collect.AddExp(20 + 300);  // completes level 2 (5000 diamonds) and 300 complete level 3
    EXPECT_TRUE(collect.IsCurrentFinished());
    EXPECT_EQ(collect.GetCurrentLevel(), 3);
    EXPECT_EQ(collect.GetCurrentExp(), 0);
    EXPECT_EQ(LocalUser::Current().Money - before, 1000 + 5000 + 1000);
}

TEST_F(CollectElementTest, TheLastLevelDropsTheLeftoverAndAFinishedRecordTakesNothing) {
    Data data(EType::CollectPurple, kMonday);
    data.currentLevel = 2;
    data.currentExp = 290;
    Store(data);
    CollectElementManager& collect = Start();
    collect.DetectActive();
    // 290 + 500 = 790, of which the last level takes 300.
    collect.AddExp(500);
    EXPECT_EQ(Stored()->currentLevel, 3);
    EXPECT_EQ(Stored()->currentExp, 0) << "the 490 beyond the last level are dropped";
    EXPECT_EQ(collect.GetCurrentRewardsIcon(), "c_flag_finish");
    EXPECT_EQ(collect.GetCurrentRewardsCount(), "");
    // There is no level left to pay once the ladder is finished, so callers must expect a null
    // reward here.
    EXPECT_EQ(collect.GetCurrentReward(), nullptr);

    const std::string storedText = DB::GetString(Data::kKey);
    // With the key gone, any write by the next AddExp would show up as the key being back. The
    // saved text is restored afterwards.
    DB::DeleteKey(Data::kKey);
    collect.AddExp(50);
    EXPECT_FALSE(DB::HasKey(Data::kKey)) << "a finished record stores nothing";
    DB::SetString(Data::kKey, storedText);
    // Until this call the shown state is still the one from before the gain; it makes the
    // last-shown getters report the finish too.
    collect.SyncShowToCurrent();
    EXPECT_TRUE(collect.IsLastShowFinished());
    EXPECT_EQ(collect.GetLastShowRewardsIcon(), "c_flag_finish");
    // The two counts differ once finished: the last-shown one gives the localized finish text, the
    // current one an empty string.
    EXPECT_EQ(collect.GetLastShowRewardsCount(), LocalizationManager::GetLocalizationStr("UI_Finish"));
}

TEST_F(CollectElementTest, HardLevelsAndTheDoubleItemMultiplyTheCount) {
    struct Case {
        const char* what;
        StageData::StageDifficuty difficulty;
        bool doubleItem;
        int gained;
    };
    // Hard counts 3 times, super hard 5 times, and the double item doubles the result: 5 * 5 * 2 =
    // 50. No case reaches the 100 that level 1 needs, so the current experience equals the gain.
    const Case cases[] = {
        {"normal", StageData::StageDifficuty::Normal, false, 5},
        {"hard", StageData::StageDifficuty::Hard, false, 15},
        {"super hard", StageData::StageDifficuty::SuperHard, false, 25},
        {"normal, doubled", StageData::StageDifficuty::Normal, true, 10},
        {"hard, doubled", StageData::StageDifficuty::Hard, true, 30},
        {"super hard, doubled", StageData::StageDifficuty::SuperHard, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the experience of the case before would be loaded and added to this one.
        DB::DeleteKey(Data::kKey);
        DB::DeleteKey(InfiniteItemManager::GetKey(GameItem::Item_CollectDouble));
        if (c.doubleItem) InfiniteItemManager::StartInfiniteItem(GameItem::Item_CollectDouble, 60, "test");
        CollectElementManager& collect = Start();
        collect.DetectActive();
        PlayLevelOf(c.difficulty);
        collect.AddExp(5);
        EXPECT_EQ(collect.GetCurrentExp(), c.gained);
        EXPECT_EQ(collect.GetLastElementCount(), c.gained);
        EXPECT_EQ(collect.IsShowDouble(), c.doubleItem);
    }
    // The fixture clears only the event's own record, so the double item's countdown is removed
    // here.
    DB::DeleteKey(InfiniteItemManager::GetKey(GameItem::Item_CollectDouble));
}

TEST_F(CollectElementTest, MilestoneLevelsAreReported) {
    // The reports can be read back only once the plugin has its GA object, so this comes before
    // any experience is added.
    QuilloraPlugin::RuntimeInit();
    CollectElementManager& collect = Start();
    collect.DetectActive();
    // One call completes both levels, so the single report has to come from judging each level on
    // the way, not just the one reached.
    collect.AddExp(100 + 200);  // levels 1 (a milestone) and 2 (none)
    const GA* ga = QuilloraPlugin::GA();
    ASSERT_NE(ga, nullptr);
    int reports = 0;
    for (const GA::Event& event : ga->Events()) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (event.name.rfind("collectelement:levelup:", 0) == 0) {
            ++reports;
            EXPECT_EQ(event.name, "collectelement:levelup:purple:1");
        }
    }
    EXPECT_EQ(reports, 1);
    QuilloraPlugin::Reset();
}

TEST_F(CollectElementTest, RewardsShowTheEventsOwnIcons) {
    struct Case {
        CommonReward reward;
        std::string icon;
    };
    // The diamond steps at 1000 and 5000 include the limit itself. The icon depends on the type
    // before the amount: 5000 coins have none of the event's icons, and neither does an item
    // without its own, so both give an empty string.
    const Case cases[] = {
        {Diamonds(999), "c_collect_gem1"},
        {Diamonds(1000), "c_collect_gem2"},
        {Diamonds(4999), "c_collect_gem2"},
        {Diamonds(5000), "c_collect_gem3"},
        {CommonReward{ResType::Coin, GameItem::ItemPreGame_Rainbow, 5000, 0}, ""},
        {Item(GameItem::ItemInGame_Hammer), "c_flag_hammer"},
        {Item(GameItem::Item_InfiniteHeart), "c_flag_heart"},
        {Item(GameItem::Item_CollectDouble), "c_flag_double"},
        {Item(GameItem::Item_AddStep), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(CollectElementManager::GetRewardIcon(c.reward), c.icon);
        CommonRewards bundle;
        bundle.commonReward = {c.reward};
        EXPECT_EQ(CollectElementManager::GetRewardsIcon(bundle), c.icon);
    }
    CommonRewards box;
    box.commonReward = {Diamonds(10)};
    // A set box icon wins over the contents: the 10 diamonds alone would give c_collect_gem1.
    box.iconId = 2;
    EXPECT_EQ(CollectElementManager::GetRewardsIcon(box), box.GetIconStr()) << "a gift box shows its box";
}

TEST_F(CollectElementTest, TheFirstShowIsKeptWithTheRecordAndTheDeveloperClearStartsOver) {
    CollectElementManager& collect = Start();
    collect.DetectActive();
    EXPECT_FALSE(collect.HasFirstShow());
    collect.SetFirstShow();
    // Completes level 1 and leaves 20 in level 2, so the clear further down has a level,
    // experience and a first-show mark to wipe.
    collect.AddExp(120);
    // Start() destroys the manager behind `collect`, so that reference must not be used from here
    // on.
    EXPECT_TRUE(Start().HasFirstShow()) << "stored with the record";

    CollectElementManager& again = *manager;
    again.DetectActive();
    again.DevClear();
    EXPECT_TRUE(again.IsActive()) << "the open window starts a new record at once";
    EXPECT_EQ(again.GetCurrentLevel(), 0);
    EXPECT_EQ(again.GetCurrentExp(), 0);
    EXPECT_FALSE(again.HasFirstShow());
    EXPECT_EQ(again.GetLastShowLevel(), 0);

    again.DevSetLevel(99);
    EXPECT_EQ(Stored()->currentLevel, 3) << "the developer's level stops at the ladder's end";
    EXPECT_TRUE(again.IsCurrentFinished());
}

TEST_F(CollectElementTest, TheDeveloperOpensOneKindTodayAndGoesBackToTheCalendar) {
    CollectElementManager& collect = Start();
    At(Days(5));  // Saturday: the calendar has the fly-bomb kind open
    // No DetectActive follows, so the call itself has to re-evaluate the event. The forced kind
    // starts at today's midnight, whatever its weekday in the settings.
    collect.DevOpenKind(EType::CollectPurple);
    EXPECT_TRUE(collect.IsActive());
    EXPECT_EQ(collect.GetCurrentID(), EType::CollectPurple);
    EXPECT_EQ(collect.GetStartTime(EType::CollectPurple), Days(5));
    EXPECT_FALSE(collect.IsOpenTime(EType::CollectFlyBomb)) << "the other kind waits";
    // An empty kind lifts the override, and the purple record gives way to the fly-bomb one at
    // once.
    collect.DevOpenKind(std::nullopt);
    EXPECT_TRUE(collect.IsActive());
    EXPECT_EQ(collect.GetCurrentID(), EType::CollectFlyBomb);
}

// The shipped kinds: each has a ladder, and every day of the week exactly one window is open.
class ShippedCollectKinds : public testing::EventWindowWorld {
protected:
    // No test kinds are installed in this fixture, so the manager sees the shipped settings. The
    // base class has already loaded the bundle and registered the settings type that GetAsset
    // needs.
    ShippedCollectKinds() {
        TovanesteApp::SettingData = GameBundleManager::GetAsset<TovanestSettingData>("datas/gamedatas", "AppData");
        GameAnswers::Fill();  // as the game's start-up: the kinds are read from the settings in force
    }
    // Both pointers are static and outlive the fixture, so they are cleared for the tests that
    // follow.
    ~ShippedCollectKinds() override {
        CollectElementManager::settingSource = nullptr;
        TovanesteApp::SettingData = nullptr;
    }
};

TEST_F(ShippedCollectKinds, TakeTurnsSoThatEveryDayHasOneOpenWindow) {
    // Fatal on null, because the next line dereferences the same setting.
    ASSERT_NE(CollectElementManager::GetSettingByType(EType::CollectPurple), nullptr);
    EXPECT_EQ(CollectElementManager::GetSettingByType(EType::CollectPurple)->m_element, GameElements::Block);
    EXPECT_EQ(CollectElementManager::GetSettingByType(EType::CollectFlyBomb)->m_element, GameElements::FlyBomb);
    CollectElementManager collect;
    // The text stops before the kind's name, so a complaint about either ladder would match.
    EXPECT_FALSE(Logged("奖励配置错误"));
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        At(kMonday + TimeSpan::fromDays(day) + TimeSpan::fromHours(12));
        // Two booleans that differ mean exactly one open window, so both an overlap and a day
        // without an event fail. Noon keeps the check away from the midnight edges.
        EXPECT_NE(collect.IsOpenTime(EType::CollectPurple), collect.IsOpenTime(EType::CollectFlyBomb));
    }
    // Unlike the other fixture, this one does not delete the record, so the test does.
    DB::DeleteKey(Data::kKey);
}

}  // namespace
}  // namespace tovanest
