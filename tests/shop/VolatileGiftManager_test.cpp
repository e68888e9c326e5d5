// The timed gift packages: the open rule of each kind of package on a stepped local clock, the
// choice of the current package, the days away of a come-back, the table's sources, the
// first-day gift's availability, and the purchases on the billing stand-in.

#include "shop/VolatileGiftManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingValues.h"
#include "framework/services/IBundleSource.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/bundles/TextAsset.h"
#include "platform/json/Json.h"
#include "platform/time/Clocks.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using Kind = PackageItem::PackageType;
using Condition = PackageItem::OpenCondition;

// The content as these tests need it: the game data with the feature switches, and the packaged
// gift table; everything else is asked of the source that was in force.
class GiftContent : public IBundleSource {
public:
    // The switch entry's cloudKey ends the name of the flag CloudSwitchVolatileGift, which SetUp
    // sets to 1 and the switch test turns to 0 and back.
    explicit GiftContent(IBundleSource& below) : m_below(below) { settings.moduleSwitch.VolatileGift.cloudKey = "VolatileGift"; }
    SettingValues settings;
    // Left empty, requests for the gift table go on to the source below. A test that needs a
    // packaged table fills it before InitData, and resetting it takes the table away again.
    std::optional<platform::TextAsset> packaged;

    platform::Ref<platform::Sprite> GetSprite(std::string_view name) override { return m_below.GetSprite(name); }
    platform::Ref<platform::AnimationClip> GetAnimationClip(std::string_view name) override { return m_below.GetAnimationClip(name); }
    platform::Ref<platform::Template> GetPrefab(std::string_view name) override { return m_below.GetPrefab(name); }
    platform::Ref<platform::TextAsset> GetTextAsset(std::string_view name) override {
        if (name == GiftPackageConfig::kName && packaged) return platform::Ref<platform::TextAsset>(*packaged);
        return m_below.GetTextAsset(name);
    }
    platform::Ref<AppData> GetAppData(std::string_view name) override { return m_below.GetAppData(name); }
    platform::Ref<AppData> GetAppData(std::string_view bundle, std::string_view name) override {
        // Only this exact pair of bundle and name yields the test's settings; the overload without
        // a bundle still asks the source below.
        if (bundle == "datas/gamedatas" && name == "AppData") return platform::Ref<AppData>(settings);
        return m_below.GetAppData(bundle, name);
    }
    // The settings object exists from construction on, so its bundle counts as loaded although
    // nobody ever loads it. IsLoaded says the same, so that code asking either way gets one
    // answer.
    bool HasLoaded(std::string_view bundle) override { return bundle == "datas/gamedatas" || m_below.HasLoaded(bundle); }
    bool IsLoaded(std::string_view bundle) override { return bundle == "datas/gamedatas" || m_below.IsLoaded(bundle); }
    IBundleRequestAction& LoadBundle(std::string_view bundle, bool atlas) override { return m_below.LoadBundle(bundle, atlas); }
    IBundleRequestState& LoadedRequest() override { return m_below.LoadedRequest(); }
    void UnLoad(std::string_view bundle) override { m_below.UnLoad(bundle); }
    void Update() override { m_below.Update(); }

private:
    // Not owned. The source below must outlive this object, which holds because SetUp takes it
    // from the running world and TearDown destroys the content first.
    IBundleSource& m_below;
};

// By default a gift can be bought once, so a stored count of 1 already means sold out.
GiftItem Gift(std::string id, float price, std::vector<CommonReward> rewards, int times = 1, float discount = 5) {
    GiftItem gift;
    gift.id = std::move(id);
    gift.price = price;
    gift.rewards = std::move(rewards);
    gift.purchaseTimes = times;
    gift.discount = discount;
    return gift;
}

// Makes an open-ended package with two gifts, named after it: "Once" gets Once_1 for 0.99 with 100
// money, and Once_2 for 4.99 with 600 money and two hammers. The manager's saved keys are built
// from these ids (Buy_Times_ plus the gift's id, Active_Date_ plus the package's), so packages in
// one test need different ids. Priority 5 leaves room for a test to go lower.
PackageItem Package(std::string id, Condition condition, int duration, Kind kind = Kind::Normal) {
    PackageItem package;
    package.id = id;
    package.openCondition = condition;
    package.duration = duration;
    package.type = kind;
    package.priority = 5;
    package.gifts = {Gift(id + "_1", 0.99f, {Money(100)}), Gift(id + "_2", 4.99f, {Money(600), Hammer(2)})};
    return package;
}

// The id carries the date, as in Date2_30, which is how the expected error messages can name the
// faulty package. The duration counts hours: 240 is ten days.
PackageItem ByDate(int month, int day, int duration) {
    PackageItem package = Package("Date" + std::to_string(month) + "_" + std::to_string(day), Condition::ByDate, duration);
    package.month = month;
    package.day = day;
    return package;
}

// Tests hand tables over as JSON, either in the remote flag or as the packaged asset, so that the
// manager's own reading is exercised along with its rules.
std::string TableText(const std::vector<PackageItem>& packages) {
    GiftPackageConfig table;
    table.package = packages;
    return platform::json::toJson(table);
}

class VolatileGiftTest : public PurchaseWorld {
protected:
    // The manager is made last, when the content source, the switch, the player's stage and the
    // clock it may consult are all in place. Stage 30 is one short of the 31 that a filter case
    // below asks for.
    void SetUp() override {
        PurchaseWorld::SetUp();
        // Kept so that TearDown can put the same source back.
        below = &IBundleSource::Current();
        content = std::make_unique<GiftContent>(*below);
        IBundleSource::SetCurrent(content.get());
        flags->ints["CloudSwitchVolatileGift"] = 1;
        App::isVersionNewUser = false;
        LocalUser::Current().AvailabeStage = 30;
        Now(2026, 12, 2, 10);
        Load();
        gifts = std::make_unique<VolatileGiftManager>();
    }
    void TearDown() override {
        // The order matters: the manager goes while its content is still in force, then the former
        // source returns, and only then is the content destroyed. Otherwise the current source
        // would point at a dead object.
        gifts.reset();
        IBundleSource::SetCurrent(below);
        content.reset();
        // The flag is static and would carry over into the next test.
        App::isVersionNewUser = false;
        PurchaseWorld::TearDown();
    }

    void Now(int year, int month, int day, int hour = 0, int minute = 0) {
        // The kind is Local, so the day and hour a test names are the ones on the player's local
        // clock, where the windows' midnights lie.
        host.runtime().clocks().setUtc(DateTime(year, month, day, hour, minute, 0, 0, DateTimeKind::Local));
    }
    // Moves on from the present time, and takes parts of an hour; Now jumps to a fixed time
    // instead.
    void Later(double hours) { host.runtime().clocks().advance(platform::TimeSpan::fromHours(hours)); }

    // The table in the remote flag, loaded and checked as the home screen does.
    void Table(const std::vector<PackageItem>& packages) {
        // Choosing the current package is left out on purpose: after this call GetCurrentPackage
        // still needs a RefreshGiftPackage, so tests can look at the state in between.
        flags->strings[GiftPackageConfig::kName] = TableText(packages);
        gifts->InitData();
        gifts->DetectActive();
    }
    // A reference into the manager's own table, not a copy. Take it after the table is loaded;
    // at() throws for an index the table lacks.
    const PackageItem& InTable(size_t index) const { return gifts->Config()->package.at(index); }
    // Writes the purchase count that equals the gift's limit, without any purchase, so neither
    // rewards nor the spent total change.
    void SoldOut(const GiftItem& gift) { DB::SetInt("Buy_Times_" + gift.id, gift.purchaseTimes); }

    IBundleSource* below = nullptr;
    std::unique_ptr<GiftContent> content;
    std::unique_ptr<VolatileGiftManager> gifts;
};

TEST_F(VolatileGiftTest, EachOpenConditionAndFilterDecidesOnePackage) {
    struct Case {
        const char* what;
        PackageItem package;
        int year, month, day, hour;
        bool onSale;
        // An empty text means the case makes no statement about the log.
        const char* logged = "";
    };
    PackageItem weekend = Package("Weekend", Condition::ByWeek, 24);
    // Days count from Sunday as 0, so 6 is Saturday. 5 December 2026 is a Saturday and on sale
    // even at 22:00; Monday the 7th is not in the list.
    weekend.weeks = {0, 6};
    // A condition outside the enum sets no time limit, as the case for this package shows. The
    // next three packages use it too, so that only the stage, the user type or the spent total can
    // close them.
    PackageItem noRule = Package("NoRule", static_cast<Condition>(7), 0);
    PackageItem stage = Package("Stage", static_cast<Condition>(7), 0);
    stage.level = 31;
    PackageItem payers = Package("Payers", static_cast<Condition>(7), 0);
    payers.user = static_cast<int>(App::UserType::Purchased);
    PackageItem spent = Package("Spent", static_cast<Condition>(7), 0);
    // No purchase is made in this test, so the spent total stays below 5.
    spent.totalPurchase = 5.0f;
    PackageItem christmas = ByDate(12, 24, 240);
    christmas.type = Kind::Christmas;
    christmas.gifts.push_back(Gift("Xmas_3", 9.99f, {Money(1500)}));
    // The window of 24 December runs 240 hours, to 3 January 00:00. 2 January 23:00 is hour 239
    // and still on sale, 3 January 01:00 is hour 241 and not. In January the start must be looked
    // for in the year before. 29 February 2028 plus 48 hours ends on 2 March 00:00, so 1 March
    // 10:00, hour 34, is inside. Dates that no calendar has must close the package and log its id,
    // not throw.
    const Case cases[] = {
        {"ByDate in its window, from last year's start", ByDate(12, 24, 240), 2027, 1, 2, 23, true},
        {"ByDate on its first hour", ByDate(12, 24, 240), 2026, 12, 24, 0, true},
        {"ByDate before its start", ByDate(12, 24, 240), 2026, 12, 23, 23, false},
        {"ByDate past its hours", ByDate(12, 24, 240), 2027, 1, 3, 1, false},
        {"ByDate on a day its month lacks", ByDate(2, 30, 240), 2027, 3, 1, 10, false, "礼包日期配置错误：Date2_30"},
        {"ByDate in no month", ByDate(13, 1, 240), 2027, 3, 1, 10, false, "礼包日期配置错误：Date13_1"},
        {"ByDate on a leap day", ByDate(2, 29, 48), 2028, 3, 1, 10, true},
        {"ByWeek on a Saturday", weekend, 2026, 12, 5, 22, true},
        {"ByWeek on a Monday", weekend, 2026, 12, 7, 10, false},
        {"a condition of no known kind", noRule, 2026, 12, 7, 10, true},
        {"below the package's stage", stage, 2026, 12, 7, 10, false},
        {"not of the package's user type", payers, 2026, 12, 7, 10, false},
        {"spent less than the package asks", spent, 2026, 12, 7, 10, false},
        {"Christmas with three gifts in stock", christmas, 2026, 12, 25, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that an expected error has to come from this case's check.
        platform::Log::clear();
        // The cases jump between 2026 and 2027, also backwards, so each result has to follow from
        // its own time.
        Now(c.year, c.month, c.day, c.hour);
        EXPECT_EQ(gifts->IsActivePackage(&c.package), c.onSale);
        if (*c.logged) {
            EXPECT_TRUE(LoggedError(c.logged));
        }
    }
    // A null package is simply not on sale, so callers may pass on a lookup that found nothing.
    EXPECT_FALSE(gifts->IsActivePackage(nullptr));
}

TEST_F(VolatileGiftTest, APackageNeedsGiftsInStockAndAChristmasPackageTwo) {
    PackageItem christmas = ByDate(12, 24, 240);
    christmas.type = Kind::Christmas;
    christmas.gifts.push_back(Gift("Xmas_3", 9.99f, {Money(1500)}));
    PackageItem normal = ByDate(12, 1, 24 * 30);
    // Inside both windows: hour 58 of 240 for the Christmas package and hour 610 of 720 for the
    // normal one. From here on only the stock decides.
    Now(2026, 12, 26, 10);
    SoldOut(christmas.gifts[0]);
    EXPECT_TRUE(gifts->IsActivePackage(&christmas)) << "two of three left";
    SoldOut(christmas.gifts[2]);
    EXPECT_FALSE(gifts->IsActivePackage(&christmas)) << "one left";
    SoldOut(normal.gifts[0]);
    EXPECT_TRUE(gifts->IsActivePackage(&normal)) << "a normal package with one left";
    // The normal package closes with its last gift, where the Christmas one above already closed
    // with one gift left.
    SoldOut(normal.gifts[1]);
    EXPECT_FALSE(gifts->IsActivePackage(&normal));
}

// Checking a ByTimes package is not a pure question: the first check stores the start of its
// window under Active_Date_ and the package's id, and later checks measure from there.
TEST_F(VolatileGiftTest, ByTimesWithoutIntervalSellsOnlyItsFirstHours) {
    PackageItem once = Package("Once", Condition::ByTimes, 30);
    once.interval = 0;
    // The window starts at midnight, not at this moment, so ten of its 30 hours are already gone.
    // It ends on 3 December at 06:00.
    Now(2026, 12, 2, 10);
    EXPECT_TRUE(gifts->IsActivePackage(&once));
    EXPECT_EQ(DB::GetLong("Active_Date_Once", 0), DateTime(2026, 12, 2).ticks()) << "the window starts at today's 00:00";
    Later(19.5);  // 3 December 05:30, 29.5 hours after the start
    EXPECT_TRUE(gifts->IsActivePackage(&once));
    // Now 06:30, which is 30.5 hours after the start and half an hour past the end.
    Later(1);
    EXPECT_FALSE(gifts->IsActivePackage(&once));
    // Thirty days on, an interval of 0 must still not be read as a cycle that begins again at
    // once.
    Later(24 * 30);
    EXPECT_FALSE(gifts->IsActivePackage(&once)) << "no further cycle ever";
}

// Duration and interval add up to a period of 48 hours, so on checks made once a day the package
// is open on every other day until its cycles are used up.
TEST_F(VolatileGiftTest, ByTimesWithTimesTwoSellsInAtMostThreeCycles) {
    PackageItem cycles = Package("Cycles", Condition::ByTimes, 24);
    cycles.interval = 24;
    cycles.times = 2;
    std::string onSale;
    // One check a day at 10:00, each 24 hours after the last. Days 0, 2 and 4 fall into the three
    // cycles; day 6 would begin a fourth and stays closed, as do the days after it.
    for (int day = 0; day < 12; ++day) {
        Now(2026, 12, 2 + day, 10);
        onSale += gifts->IsActivePackage(&cycles) ? 'x' : '.';
    }
    EXPECT_EQ(onSale, "x.x.x.......") << "a cycle of a day, a day's pause; the first cycle is not counted";
    // The counter moves only when a later cycle begins, so 2 is its value after three cycles.
    EXPECT_EQ(DB::GetInt("Active_Times_Cycles", 0), 2);

    // A gift sold out in the first cycle stops every later one.
    PackageItem stopped = Package("Stopped", Condition::ByTimes, 24);
    stopped.interval = 24;
    // The limit is raised to 2, so the stored count written below has to reach 2 before this gift
    // counts as sold out.
    stopped.gifts[0].purchaseTimes = 2;
    // The clock goes back, so this package gets its own first cycle from 2 December.
    Now(2026, 12, 2, 10);
    EXPECT_TRUE(gifts->IsActivePackage(&stopped));
    DB::SetInt("Buy_Times_Stopped_1", 2);
    // 58 hours after the first midnight, in the second period of 48 hours: the package above was
    // open at this very time. Only the sold-out first gift keeps this one shut, although a normal
    // package with one gift left would otherwise stay on sale.
    Now(2026, 12, 4, 10);
    EXPECT_FALSE(gifts->IsActivePackage(&stopped)) << "the second gift is left, but the first can no longer be bought";
}

TEST_F(VolatileGiftTest, OfTheActivePackagesTheLowestPriorityIsCurrentAndTheFirstOfEqualOnes) {
    std::vector<std::any> heard;
    // The listener writes into a local variable, so it has to be removed before the test ends.
    MessageCenter::Message listener([&](const MessageCenter::Args& args) { heard = args; });
    MessageCenter::Instance().AddListener(MessageName::ON_VOLATILE_GIFT_REFRESH, listener);
    PackageItem first = ByDate(12, 1, 24 * 20);
    first.id = "First";
    PackageItem second = ByDate(12, 1, 24 * 20);
    second.id = "Second";
    // Comes first in the table and has the best priority, but its 24 hours ended on 2 November. If
    // priority were looked at before the open rule, it would win.
    PackageItem closed = ByDate(11, 1, 24);
    closed.id = "Closed";
    closed.priority = 1;
    Table({closed, first, second});
    gifts->RefreshGiftPackage();
    ASSERT_NE(gifts->GetCurrentPackage(), nullptr);
    EXPECT_EQ(gifts->GetCurrentPackage()->id, "First");
    ASSERT_EQ(heard.size(), 1u);
    // The message carries one argument, the pointer itself. any_cast needs exactly this type,
    // const included, so a change of the sent type makes the cast throw.
    EXPECT_EQ(std::any_cast<const PackageItem*>(heard[0]), gifts->GetCurrentPackage());

    Table({});
    VolatileGiftManager other;  // a later manager leaves the first in place
    EXPECT_EQ(VolatileGiftManager::Instance, gifts.get());
    // Destroying the instance empties its place. The other manager, though still alive, does not
    // move up into it; the next one constructed does.
    gifts.reset();
    gifts = std::make_unique<VolatileGiftManager>();
    EXPECT_EQ(VolatileGiftManager::Instance, gifts.get()) << "made while none was the instance";
    PackageItem lower = second;
    // Listed second with 4 against 5, so here neither the order in the table nor a higher number
    // can be what decides.
    lower.priority = 4;
    Table({first, lower});
    // Table loaded only the fixture's manager. This one reads the same remote flag for itself, and
    // works without being the instance.
    other.InitData();
    other.DetectActive();
    other.RefreshGiftPackage();
    ASSERT_NE(other.GetCurrentPackage(), nullptr);
    EXPECT_EQ(other.GetCurrentPackage()->id, "Second") << "a lower priority wins";
    MessageCenter::Instance().RemoveListener(MessageName::ON_VOLATILE_GIFT_REFRESH, listener);
}

TEST_F(VolatileGiftTest, TheSwitchAndTheTableLoadDecideWhetherThereIsACurrentPackage) {
    PackageItem open = ByDate(12, 1, 24 * 20);
    flags->strings[GiftPackageConfig::kName] = TableText({open});
    // The flag already holds a table, but DetectActive does not load it; with nothing loaded the
    // manager stays inactive even though the switch is on.
    gifts->DetectActive();
    gifts->RefreshGiftPackage();
    EXPECT_FALSE(gifts->IsActive()) << "the table is loaded only when the home screen has loaded";
    EXPECT_EQ(gifts->GetCurrentPackage(), nullptr);
    gifts->InitData();
    // A changed switch takes effect in two steps: DetectActive reads it, and RefreshGiftPackage
    // then drops or chooses the current package.
    flags->ints["CloudSwitchVolatileGift"] = 0;
    gifts->DetectActive();
    gifts->RefreshGiftPackage();
    EXPECT_EQ(gifts->GetCurrentPackage(), nullptr) << "switched off";
    // InitData is not called again: the table loaded before survives the time the switch was off.
    flags->ints["CloudSwitchVolatileGift"] = 1;
    gifts->DetectActive();
    gifts->RefreshGiftPackage();
    EXPECT_NE(gifts->GetCurrentPackage(), nullptr);
}

TEST_F(VolatileGiftTest, DaysAwayToldBeforeTheTableOpenTheComeBackPackageAtTheFirstCheck) {
    PackageItem back = Package("Back", Condition::ByComeBack, 48, Kind::ComeBack);
    back.leaveDays = 3;
    // Both gifts are sold out beforehand, so the package can only come on sale if reopening really
    // clears the counts.
    SoldOut(back.gifts[0]);
    SoldOut(back.gifts[1]);
    // As the game starts: the login-day change, then the home screen's first preload and load.
    gifts->SetUserLeaveDays(4);
    EXPECT_EQ(gifts->KeptLeaveDays(), 4);
    // A check and a refresh with no table yet, as happens at start-up. They must not use up the
    // four days, or the come-back package could never open at the next refresh.
    gifts->DetectActive();
    gifts->RefreshGiftPackage();
    Table({back});
    gifts->RefreshGiftPackage();
    ASSERT_NE(gifts->GetCurrentPackage(), nullptr) << "the days away were kept for the check";
    EXPECT_EQ(gifts->GetCurrentPackage()->id, "Back");
    EXPECT_FALSE(DB::HasKey("Buy_Times_Back_1")) << "reopening clears its gifts' purchases";
    EXPECT_FALSE(DB::HasKey("Buy_Times_Back_2"));
    EXPECT_EQ(gifts->UserLeaveDays(), 0) << "consumed";
    // It is 10:00, but the stored start is the day's midnight, as with the ByTimes packages.
    EXPECT_EQ(DB::GetLong("Active_Date_Back", 0), DateTime(2026, 12, 2).ticks());

    // 39 hours from 2 December 10:00, which takes the package past the 48 hours of its window.
    Later(24 * 2 - 10 + 1);  // 4 December 01:00: 49 hours after the window's start
    gifts->RefreshGiftPackage();
    EXPECT_EQ(gifts->GetCurrentPackage(), nullptr);
    EXPECT_FALSE(DB::HasKey("Active_Date_Back")) << "a window that ran out is forgotten";

    gifts->SetUserLeaveDays(2);  // too few days: nothing opens
    gifts->RefreshGiftPackage();
    EXPECT_EQ(gifts->GetCurrentPackage(), nullptr);
    // Exactly the number of days the package asks for is enough, and a package that has run out
    // can open again for a new absence.
    gifts->SetUserLeaveDays(3);
    gifts->RefreshGiftPackage();
    EXPECT_NE(gifts->GetCurrentPackage(), nullptr);
}

TEST_F(VolatileGiftTest, TheTimeLeftOfTheCurrentPackage) {
    struct Case {
        PackageItem package;
        int day, hour, minute;
        const char* left;
    };
    PackageItem weekday = Package("Weekday", Condition::ByWeek, 30);
    weekday.weeks = {0, 1, 2, 3, 4, 5, 6};
    // The first ends on 11 December 00:00, 8 days and 14 hours away, and shows whole days only.
    // The second has 62 hours left, and the hours run on past 24 instead of becoming days. The
    // third is one minute from its end. The weekly one counts its 30 hours from the present day's
    // midnight, so at 20:30 it has until 06:00 the next morning, 9.5 hours.
    const Case cases[] = {
        {ByDate(12, 1, 24 * 10), 2, 10, 0, "8Text_Day"},
        {ByDate(12, 1, 24 * 4), 2, 10, 0, "62:00:00"},
        {ByDate(12, 1, 24 * 3), 3, 23, 59, "00:01:00"},
        {weekday, 5, 20, 30, "09:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Now(2026, 12, c.day, c.hour, c.minute);
        // The manager keeps the address it is given, so the case's package must live as long as it
        // is current. Setting null after the loop also ends that.
        gifts->DevelopSetCurrent(&c.package);
        EXPECT_EQ(gifts->GetPackageCountDownStr(), c.left);
    }
    gifts->DevelopSetCurrent(nullptr);
    EXPECT_EQ(gifts->GetPackageCountDownStr(), "");
}

TEST_F(VolatileGiftTest, TheTableComesFromThePackageWhileTheFirstDayGiftIsPossibleElseFromTheRemoteFlag) {
    struct Case {
        const char* what;
        bool newPlayer;
        const char* remote;
        const char* table;   // the first package's id; "" none
        const char* logged;  // "" none
    };
    // The two tables differ in their package's id, which is all this test reads to learn where a
    // table came from.
    content->packaged.emplace("GiftPackageConfig", TableText({Package("Packaged", Condition::ByDate, 1)}));
    // Held in a named string because the cases keep only pointers to its characters.
    const std::string remote = TableText({Package("Remote", Condition::ByDate, 1)});
    // A new player gets the packaged table even though a good remote one is there. For the others
    // the remote table comes first, and the packaged one steps in when the flag is empty or its
    // text cannot be parsed; only the latter is logged.
    const Case cases[] = {
        {"a new player", true, remote.c_str(), "Packaged", ""},
        {"an updated player", false, remote.c_str(), "Remote", ""},
        {"no remote table", false, "", "Packaged", ""},
        {"a remote table that does not read", false, "{\"package\":", "Packaged", "GiftPackageConfig is null in cloud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Log::clear();
        App::isVersionNewUser = c.newPlayer;
        // Loading the table asks whether the first-day gift is possible, and from stage 5 that
        // question would start the countdown. Stage 2 keeps it from starting.
        LocalUser::Current().AvailabeStage = 2;
        flags->strings[GiftPackageConfig::kName] = c.remote;
        VolatileGiftManager manager;
        manager.InitData();
        ASSERT_TRUE(manager.Config().has_value());
        EXPECT_EQ(manager.Config()->package.at(0).id, c.table);
        if (*c.logged) {
            EXPECT_TRUE(LoggedError(c.logged));
        }
        EXPECT_FALSE(countDowns.HasCountDown(VolatileGiftManager::kFirstDayCountDown)) << "below stage 5 nothing starts";
    }
    // With neither source left, the manager must end without a table and log it, not hold an empty
    // one.
    content->packaged.reset();
    flags->strings[GiftPackageConfig::kName] = "";
    VolatileGiftManager none;
    none.InitData();
    EXPECT_FALSE(none.Config().has_value());
    EXPECT_TRUE(LoggedError("GiftPackageConfig is null in local"));
}

TEST_F(VolatileGiftTest, TheFirstDayGiftIsForNewPlayersFromStageFiveForADay) {
    struct Case {
        const char* what;
        bool newPlayer;
        int stage;
        bool bought, started, running;
        // False is the question asked when choosing the table's source, true the one for selling
        // the package. Below stage 5 a new player gets yes to the first and no to the second.
        bool checkStage;
        bool available;
        bool startsCountDown;
    };
    // The question itself starts the day: at stage 5, with nothing bought or started, it begins
    // the countdown and notes that in SetFirstDayGift, whichever way it is asked. A countdown that
    // runs keeps the gift open even for an updated player, unless it has been bought. Once started
    // and run out, it is not started again.
    const Case cases[] = {
        {"an updated player", false, 10, false, false, false, true, false, false},
        {"an updated player, checked for the table", false, 2, false, false, false, false, false, false},
        {"an updated player whose countdown runs", false, 10, false, true, true, true, true, false},
        {"a new player below stage 5, for the table", true, 4, false, false, false, false, true, false},
        {"a new player below stage 5, for the package", true, 4, false, false, false, true, false, false},
        {"a new player at stage 5", true, 5, false, false, false, true, true, true},
        {"a new player at stage 5, for the table", true, 5, false, false, false, false, true, true},
        {"started, the day over", true, 9, false, true, false, true, false, false},
        {"bought with time left", true, 9, true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App::isVersionNewUser = c.newPlayer;
        LocalUser::Current().AvailabeStage = c.stage;
        // Both marks are written for every case, zeros too, because the question itself sets
        // SetFirstDayGift and a leftover would change the next case.
        DB::SetInt("HasBuyFirstGiftBag", c.bought ? 1 : 0);
        DB::SetInt("SetFirstDayGift", c.started ? 1 : 0);
        countDowns.RemoveCountDown(VolatileGiftManager::kFirstDayCountDown);
        // Runs after the removal and before the case's own countdown, so that none from the case
        // before is taken for this one's.
        countDowns.Update();
        if (c.running) countDowns.StartCountDown(VolatileGiftManager::kFirstDayCountDown, 3600);
        EXPECT_EQ(gifts->IsFirstDayGiftAvaliable(c.checkStage), c.available);
        if (c.startsCountDown) {
            // A full day in seconds. The clock does not move between the start and this check, so
            // the value is exact.
            EXPECT_EQ(countDowns.GetCountDownValue(VolatileGiftManager::kFirstDayCountDown).totalSeconds(), 86400.0);
            EXPECT_EQ(DB::GetInt("SetFirstDayGift", 0), 1);
        } else if (!c.running) {
            EXPECT_FALSE(countDowns.HasCountDown(VolatileGiftManager::kFirstDayCountDown));
        }
    }
}

TEST_F(VolatileGiftTest, BuyingTheFirstDayGiftEndsItAtOnceForGood) {
    App::isVersionNewUser = true;
    LocalUser::Current().AvailabeStage = 6;
    PackageItem firstDay = Package("FirstDay", Condition::ByDate, 24, Kind::FirstDay);
    // Ahead of the weekly package with its 5. That one is open on every day, so there is something
    // to fall back on once the first-day gift is gone.
    firstDay.priority = 1;
    PackageItem weekly = Package("Weekly", Condition::ByWeek, 24);
    weekly.weeks = {0, 1, 2, 3, 4, 5, 6};
    // For a new player the table is read from the package, so the remote flag that Table() writes
    // would not be used here.
    content->packaged.emplace("GiftPackageConfig", TableText({firstDay, weekly}));
    gifts->InitData();
    gifts->DetectActive();
    gifts->RefreshGiftPackage();
    ASSERT_NE(gifts->GetCurrentPackage(), nullptr);
    ASSERT_EQ(gifts->GetCurrentPackage()->id, "FirstDay");
    EXPECT_TRUE(countDowns.HasCountDown(VolatileGiftManager::kFirstDayCountDown));

    gifts->BuyGift(InTable(0).gifts[0], "FirstDayGiftA");
    ASSERT_EQ(Billing().purchases.size(), 1u);
    EXPECT_EQ(GlobalVars::PurchaseSource, "FirstDayGiftA");
    // BuyGift only opens the purchase; rewards, counts and the end of the offer follow when the
    // store reports it paid. The 50 money at the start and the gift's 100 make 150.
    Billing().ReportPaid("tn.gems.small");
    EXPECT_EQ(LocalUser::Current().Money, 150);
    EXPECT_EQ(reveal.opened, 1);
    EXPECT_EQ(DB::GetInt("Buy_Times_FirstDay_1", 0), 1);
    EXPECT_EQ(DB::GetInt("HasBuyFirstGiftBag", 0), 1);
    // One pass of the countdowns comes first, so that an ended one is gone from the list.
    countDowns.Update();
    EXPECT_FALSE(countDowns.HasCountDown(VolatileGiftManager::kFirstDayCountDown)) << "ended with 24 hours left";
    // The test has not called RefreshGiftPackage since the purchase, so the manager chose again by
    // itself.
    ASSERT_NE(gifts->GetCurrentPackage(), nullptr);
    EXPECT_EQ(gifts->GetCurrentPackage()->id, "Weekly") << "refreshed after the purchase";
    // With the start mark cleared, HasBuyFirstGiftBag alone is left to refuse the offer. Without
    // that mark a new day would begin here.
    DB::SetInt("SetFirstDayGift", 0);
    EXPECT_FALSE(gifts->IsFirstDayGiftAvaliable(true)) << "never again";
}

TEST_F(VolatileGiftTest, APackageGiftIsSoldAtItsPriceAndAFailedPurchaseChangesNothing) {
    PackageItem open = ByDate(12, 1, 24 * 20);
    Table({open});
    gifts->RefreshGiftPackage();
    // Points into the loaded table and stays good as long as the table is not loaded again.
    const GiftItem& second = InTable(0).gifts[1];
    for (bool cancel : {true, false}) {
        gifts->BuyGift(second, "VolatileGift");
        if (cancel) Billing().ReportCancelled("tn.gems.mid");
        else Billing().ReportFailed("tn.gems.mid", BillingService::PurchaseFailureReason::PaymentDeclined);
        // Still the starting money, and no count key at all. Were an attempt counted before
        // payment, the single allowed purchase would be used up and the one below refused.
        EXPECT_EQ(LocalUser::Current().Money, 50);
        EXPECT_FALSE(DB::HasKey("Buy_Times_" + second.id));
    }
    gifts->BuyGift(second, "VolatileGift");
    EXPECT_EQ(Billing().purchases.back().first, "tn.gems.mid") << "the catalogue product of the gift's price";
    Billing().ReportPaid("tn.gems.mid");
    EXPECT_EQ(LocalUser::Current().Money, 650);
    EXPECT_EQ(DB::GetInt("Buy_Times_" + second.id, 0), 1);
    EXPECT_FALSE(gifts->CanPurchaseGift(second));
    EXPECT_TRUE(gifts->CanPurchaseGift(InTable(0).gifts[0]));
    // Only the paid purchase is in the total; the two that came to nothing, at the same price, are
    // not.
    EXPECT_FLOAT_EQ(static_cast<float>(PurchaseManager::TotalPurchase), 4.99f);
}

TEST_F(VolatileGiftTest, AGiftPaidWhileTheGameWasClosedGetsTheTablesGoodsNotTheStoredCopys) {
    PackageItem open = ByDate(12, 1, 24 * 20);
    flags->strings[GiftPackageConfig::kName] = TableText({open});
    struct Case {
        const char* what;
        std::string title;
        int money;
    };
    // The three cases differ in what the table can confirm. Only an id that is there with the paid
    // price gives goods, 600 money. The last one names the 0.99 gift but was paid at 4.99, so it
    // gives none.
    const Case cases[] = {{"a gift of the table", open.gifts[1].id, 600}, {"a gift no table has", "Gone", 0}, {"a gift of another price", open.gifts[0].id, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalUser::Current().Money = 0;
        DB::DeleteKey("Buy_Times_" + c.title);
        GlobalVars::PurchaseSource = "VolatileGift";
        // Called past the manager, which would take id, price and rewards from one gift of the
        // table. The absurd 99999 money is the stored copy, and would show at once if it were
        // handed out.
        PurchaseManager::BuyVolatileGift(c.title, 4.99f, {Money(99999)}).Start();
        // The store holds the payment as not yet confirmed, which the flow after the restart picks
        // up.
        Billing().unconfirmed = {"tn.gems.mid"};
        Restart();
        RunUnExpectFlow();
        EXPECT_EQ(LocalUser::Current().Money, c.money);
        // Counted and confirmed in all three cases, even where no goods were given, so the store
        // does not go on holding the payment.
        EXPECT_EQ(DB::GetInt("Buy_Times_" + c.title, 0), 1);
        EXPECT_EQ(Billing().confirmations.back(), "tn.gems.mid");
    }
}

TEST_F(VolatileGiftTest, AFirstDayGiftPaidWhileTheGameWasClosedEndsTheOfferAtTheNextStart) {
    App::isVersionNewUser = true;
    LocalUser::Current().AvailabeStage = 6;
    PackageItem firstDay = Package("FirstDay", Condition::ByDate, 24, Kind::FirstDay);
    // The first-day package is the only one in the table, so once the offer ends nothing can take
    // its place as the current package.
    content->packaged.emplace("GiftPackageConfig", TableText({firstDay}));
    gifts->InitData();
    gifts->DetectActive();
    gifts->RefreshGiftPackage();
    ASSERT_NE(gifts->GetCurrentPackage(), nullptr);
    gifts->BuyGift(InTable(0).gifts[0], "FirstDayGiftA");
    // The game is killed with the sheet open; the store holds the payment.
    Billing().unconfirmed = {"tn.gems.small"};
    Restart();
    RunUnExpectFlow();
    // No payment is reported in this test: the money and the bought mark come from the flow after
    // the restart alone.
    EXPECT_EQ(LocalUser::Current().Money, 150);
    EXPECT_EQ(DB::GetInt("HasBuyFirstGiftBag", 0), 1);
    countDowns.Update();
    EXPECT_FALSE(countDowns.HasCountDown(VolatileGiftManager::kFirstDayCountDown));
    gifts->RefreshGiftPackage();
    EXPECT_EQ(gifts->GetCurrentPackage(), nullptr) << "its window no longer sells it";
}

}  // namespace
}  // namespace tovanest::shoptest
