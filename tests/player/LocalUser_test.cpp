/*
 * Checks the player's record against the key-value store it is kept in: what a load grants,
 * repairs or leaves alone, and what each change writes, announces, reports and uploads. Most tests
 * seed the store, load a record, change it and then read the store, the message log, the analytics
 * and the upload count; some restart the host and load a second record to prove that the values
 * last. Seeding and the release settings must come before LoadUserDatas, which reads both. Several
 * values live in statics that outlast a test, so the fixture puts them back.
 */
#include "player/LocalUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "ads_analytics/VedidEdadedovService.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginManagerCalls.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/util/MessageName.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"
#include "player/GlobalVars.h"
#include "shop/PurchaseManager.h"
#include "tests/player/PlayerTestSupport.h"

namespace tovanest {
namespace {

// The limit depends on the day of play and on purchases: days 1 and 2 give 4, day 3 without a
// purchase lifts the limit to the largest int, and a buyer keeps 4 even on day 30. The refresh
// also sets today's count back to zero.
TEST(LocalUser, TodaysAdLimitIsFourInTheFirstDaysAndForBuyers) {
    platform::TestHost host;
    struct Case {
        int lifetimeDay;
        bool purchased;
        int limit;
    };
    const Case cases[] = {{1, false, 4}, {2, false, 4}, {3, false, std::numeric_limits<int>::max()}, {30, true, 4}};
    // App::LT is a static shared with other tests, so its value is kept here and put back at the
    // end. The checks in between are EXPECTs, which go on after a failure, so a failed check does
    // not skip that step.
    const int lt = App::LT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetimeDay);
        App::LT = c.lifetimeDay;
        LocalUser user;
        // The purchase total the purchase layer loads from the store.
        DB::SetFloat("TotalPurchase", c.purchased ? 4.99f : 0.0f);
        PurchaseManager::Load(nullptr);
        // A count other than zero, so that the reset by the refresh can be seen.
        DB::SetInt("LocalUserAdsCount", 3);
        user.RefreshTodayAdsCount();
        EXPECT_EQ(DB::GetInt("LocalUserAdsCount", -1), 0);
        EXPECT_EQ(DB::GetInt("LocalUserAdsMaxCount", -1), c.limit);
    }
    App::LT = lt;
    PurchaseManager::TotalPurchase = 0;
}

// The first two checks run without LoadUserDatas, so they show the values a newly built record
// holds by itself. -1 means that no room is fixed, as 0 is a valid room index.
TEST(LocalUser, AFreshRecordStartsOnStageOneWithoutAFixedRoomAndStoresTheFixedOne) {
    platform::TestHost host;
    LocalUser user;
    EXPECT_EQ(user.AvailabeStage, 1);
    EXPECT_EQ(user.FixedRoomOrder, -1);
    user.SetFixedRoomOrder(4);
    EXPECT_EQ(user.FixedRoomOrder, 4);
    EXPECT_EQ(DB::GetInt("FixedRoomOrder", -1), 4);
}

// A store of its own, settings with starting amounts of 300 coins and 50 diamonds, a release of
// 200 stages and 6 rooms, the analytics facades and the cloud login (which counts upload asks).
class LocalUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"});
        settings.DefaultCoin = 300;
        settings.DefaultMoney = 50;
        // The shared setting refers to the fixture's own object, so a test can change a starting
        // amount between two loads and the next load sees it. TearDown has to drop the reference
        // before that object goes.
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        GlobalVars::CurrentStageToRoomConfig = {200, 6};
        QuilloraPlugin::RuntimeInit();
        VedidEdadedovAnalytics::Reset();
        // A new login manager for each test starts the upload count at zero, which is what lets
        // some tests compare it with a fixed number.
        cloud = std::make_unique<CloudLoginManager>();
    }
    void TearDown() override {
        // The login manager goes first, while the analytics and settings it was created after are
        // still in place.
        cloud.reset();
        QuilloraPlugin::Reset();
        VedidEdadedovAnalytics::Reset();
        TovanesteApp::SettingData.reset();
        GlobalVars::CurrentStageToRoomConfig = {};
        GlobalVars::CurStageNum = 1;
        App::LT = m_lt;
        App::developMode = false;
    }
    // The count only grows within a test, so tests with several steps compare the difference
    // before and after a step.
    int Uploads() const { return CloudLoginManagerCalls::Of(cloud.get()).UploadRequestCount; }
    // Renders the design events in sending order as "name=value", with the value cut to a whole
    // number and "-" for an event that has none, so that one comparison covers names, values and
    // order.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const GA::Event& e : QuilloraPlugin::GA()->Events()) {
            names.push_back(e.name + "=" + (e.value ? std::to_string(static_cast<int>(*e.value)) : "-"));
        }
        return names;
    }
    // The record a new run reads from the same store.
    LocalUser Restarted() {
        // The host restarts but its store stays, so the new record can know only what was written.
        // The message log, the settings and the login manager belong to the fixture and carry on
        // across the restart.
        host.restart();
        LocalUser user;
        user.LoadUserDatas();
        return user;
    }

    // Declared first, so the host exists before the other members are built and is destroyed after
    // them.
    platform::TestHost host;
    TovanestSettingData settings;
    std::unique_ptr<CloudLoginManager> cloud;
    EventLog log{{MessageName::ON_COIN_ADD, MessageName::ON_COIN_USE, MessageName::ON_MONEY_ADD,
                  MessageName::ON_MONEY_USE, MessageName::ON_STAGE_NUMBER_CHANGE}};

private:
    // Read when the fixture is built, before SetUp or a test body can change App::LT; TearDown
    // writes it back.
    int m_lt = App::LT;
};

// With an empty store the load treats both balances as missing and grants 300 coins and 50
// diamonds through the normal gain path. That is why the running totals, the change counters, the
// uploads and the reports move along with the balances.
TEST_F(LocalUserTest, AFirstStartGrantsTheStartingAmountsAndStoresThemWithTheirChangeCounters) {
    LocalUser user;
    user.LoadUserDatas();

    EXPECT_EQ(user.AvailabeStage, 1);
    EXPECT_EQ(GlobalVars::CurStageNum, 1);
    EXPECT_EQ(user.Coins, 300);
    EXPECT_EQ(user.Money, 50);
    EXPECT_EQ(DB::GetInt("UserCoin", -1), 300);
    EXPECT_EQ(DB::GetInt("UserMoney", -1), 50);
    EXPECT_EQ(DB::GetInt("UserCoin_Change", -1), 300);
    EXPECT_EQ(DB::GetInt("UserMoney_Change", -1), 50);
    EXPECT_EQ(DB::GetInt("TotalAddCoin", -1), 300);
    EXPECT_EQ(DB::GetInt("TotalAddDiamond", -1), 50);
    // The coin grant refreshes the counters with 0; the money grant raises nothing.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ON_COIN_ADD(0)"}));
    // One upload request for each of the two grants.
    EXPECT_EQ(Uploads(), 2);
    EXPECT_EQ(user.AvailableRoomIndex, 0);
    EXPECT_EQ(user.CurrentViewRoomIndex, 0);
    EXPECT_EQ(user.FixedRoomOrder, -1);
    EXPECT_FALSE(user.FinishAllStage);

    // Both grants are reported as gains from "Default".
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Resources:Get:TotalCoins=300", "Resources:Get:Coins:Default=300",
                                                        "Resources:Get:TotalMoney=50", "Resources:Get:Money:Default=50"}));
    const auto& resources = QuilloraPlugin::GA()->Resources();
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].flow, GA::ResourceFlow::Source);
    EXPECT_EQ(resources[0].currency, "Coins");
    EXPECT_EQ(resources[1].currency, "Money");
    EXPECT_EQ(resources[1].amount, 50.0f);
    const auto& earned = QuilloraPlugin::Firebase()->Events();
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(earned[0].name, "earn_virtual_currency");
    // The amount travels as text here, whereas the resource event above carries it as a number.
    EXPECT_EQ(earned[0].parameters, (FireBaseDimension::Parameters{{"virtual_currency_name", "Coins"}, {"value", "300"}}));
    EXPECT_EQ(VedidEdadedovAnalytics::UserProperties["total_get_coins"], "300");
    EXPECT_EQ(VedidEdadedovAnalytics::UserProperties["total_get_diamond"], "50");

    // A second start finds the amounts and grants nothing more.
    LocalUser again = Restarted();
    EXPECT_EQ(again.Coins, 300);
    EXPECT_EQ(again.Money, 50);
    // The load after the restart finds both keys, so it grants nothing and raises no coin event.
    EXPECT_TRUE(log.Take().empty());
}

// Every coin and diamond change is handed to the second edition's facade as a resource change,
// which the running service does not hear as an event: only the totals gained are user properties.
TEST_F(LocalUserTest, CurrencyChangesSendNoEventToTheSecondEditionsService) {
    LocalUser user;
    user.LoadUserDatas();
    VedidEdadedovAnalytics events;
    // The service starts only after the load, so the starting grants are not among its records and
    // the loop below judges the four changes alone.
    VedidEdadedovService::Reset();
    VedidEdadedovService::Start({"app", "https://collect.test", "NORMAL", 0});
    const struct {
        const char* what;
        std::function<bool()> change;
    } cases[] = {
        {"coins gained", [&] { user.AddCoin(40, "Test", false); return true; }},
        {"coins spent", [&] { return user.UseCoin(30, "Test"); }},
        {"diamonds gained", [&] { user.AddMoney(7, "Test"); return true; }},
        {"diamonds spent", [&] { return user.UseMoney(5, "Test"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.change());
    }
    for (const auto& record : VedidEdadedovService::Records()) {
        EXPECT_NE(record.kind, "track") << record.name;
    }
    // The profile holds the lifetime gain, not the balance. The starting 300 and the 40 gained
    // make 340, and spending 30 does not lower it; for diamonds 50 and 7 make 57.
    EXPECT_EQ(VedidEdadedovService::Profile().at("total_get_coins"), std::to_string(DB::GetInt("TotalAddCoin", 0)));
    EXPECT_EQ(VedidEdadedovService::Profile().at("total_get_diamond"), std::to_string(DB::GetInt("TotalAddDiamond", 0)));
    VedidEdadedovService::Reset();
}

TEST_F(LocalUserTest, TheFirstDayIsTheDayOfPlayCountedBack) {
    const platform::DateTime today = platform::DateTime::now().date();
    struct Case {
        int lifetimeDay;
        int daysBack;
    };
    // Day 1 is today itself, so the first day lies one day less back than the day number: day 30
    // began 29 days ago.
    const Case cases[] = {{1, 0}, {2, 1}, {30, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetimeDay);
        // A stored date would win over the calculation, so it is removed before each case.
        DB::DeleteKey("EntryDate");
        App::LT = c.lifetimeDay;
        LocalUser user;
        user.LoadUserDatas();
        const std::string expected = today.addDays(-c.daysBack).toString("yyyy.MM.dd", platform::Culture::invariant());
        EXPECT_EQ(user.entryDate, expected);
        EXPECT_EQ(DB::GetString("EntryDate"), expected);
    }
    // Once stored, later days keep it.
    App::LT = 40;
    LocalUser later;
    later.LoadUserDatas();
    // Day 40 would give 39 days back if it were worked out again. The date stored by the last
    // case, 29 days back, stands instead.
    EXPECT_EQ(later.entryDate, today.addDays(-29).toString("yyyy.MM.dd", platform::Culture::invariant()));
}

TEST_F(LocalUserTest, StartingAmountsOfZeroWriteNothingAndAreGrantedAtTheNextStart) {
    settings.DefaultCoin = 0;
    settings.DefaultMoney = 0;
    LocalUser first;
    first.LoadUserDatas();
    EXPECT_EQ(first.Coins, 0);
    // The key must stay absent, not hold 0: a stored balance counts as already granted, and the
    // player would then miss the amounts set later.
    EXPECT_FALSE(DB::HasKey("UserCoin"));
    EXPECT_FALSE(DB::HasKey("UserMoney"));
    EXPECT_EQ(Uploads(), 0);
    EXPECT_TRUE(log.Take().empty());

    settings.DefaultCoin = 120;
    settings.DefaultMoney = 7;
    LocalUser second = Restarted();
    // Nothing was stored by the first start, so this one still counts as the first and grants the
    // amounts now in force.
    EXPECT_EQ(second.Coins, 120);
    EXPECT_EQ(second.Money, 7);
}

// Each change goes through the record's operation and is checked at once against the store, the
// events it raised and the upload it asked for; then a new run reads it back.
TEST_F(LocalUserTest, EveryOperationStoresAtOnceRaisesItsEventsOnceAndSurvivesARestart) {
    DB::SetInt("UserCoin", 100);
    DB::SetInt("UserMoney", 40);
    // Seeding the balances should not count as a change, so the counters start from zero here and
    // later show just the operations under test.
    DB::ClearCoreResourceChange("UserCoin");
    DB::ClearCoreResourceChange("UserMoney");
    LocalUser user;
    user.LoadUserDatas();
    // Loading stored balances is silent; this also leaves the log empty for the first case.
    ASSERT_TRUE(log.Take().empty());

    // One operation with its expected traces: the key it writes, the value found there afterwards,
    // the messages raised and the number of upload requests added. The variant tells whether the
    // store is read as a number or as text.
    struct Case {
        const char* what;
        std::function<void(LocalUser&)> apply;
        const char* key;
        std::variant<int, std::string> stored;
        std::vector<std::string> events;
        int uploads;
    };
    // The cases share one record and run in order, so each expected balance builds on the one
    // before: 100 + 25 = 125, + 5 = 130, - 30 = 100. Adding or moving a case shifts the numbers
    // after it. Gains of zero or less do nothing, while spending exactly zero money succeeds and
    // still asks for an upload. A spend above the balance is refused and leaves no trace.
    const Case cases[] = {
        {"coins with refresh", [](LocalUser& u) { u.AddCoin(25, "Level", true); }, "UserCoin", 125, {"ON_COIN_ADD(0)"}, 1},
        {"coins without refresh", [](LocalUser& u) { u.AddCoin(5, "Level", false); }, "UserCoin", 130, {}, 1},
        {"no coins", [](LocalUser& u) { u.AddCoin(0, "Level", true); }, "UserCoin", 130, {}, 0},
        {"spend coins", [](LocalUser& u) { EXPECT_TRUE(u.UseCoin(30, "Build")); }, "UserCoin", 100, {"ON_COIN_USE(0)"}, 1},
        {"spend too many coins", [](LocalUser& u) { EXPECT_FALSE(u.UseCoin(101, "Build")); }, "UserCoin", 100, {}, 0},
        {"money", [](LocalUser& u) { u.AddMoney(12, "Shop"); }, "UserMoney", 52, {}, 1},
        {"no money", [](LocalUser& u) { u.AddMoney(-3, "Shop"); }, "UserMoney", 52, {}, 0},
        {"spend money", [](LocalUser& u) { EXPECT_TRUE(u.UseMoney(2, "AddStep")); }, "UserMoney", 50, {}, 1},
        {"spend too much money", [](LocalUser& u) { EXPECT_FALSE(u.UseMoney(51, "AddStep")); }, "UserMoney", 50, {}, 0},
        {"spend negative money", [](LocalUser& u) { EXPECT_FALSE(u.UseMoney(-1, "AddStep")); }, "UserMoney", 50, {}, 0},
        {"spend no money", [](LocalUser& u) { EXPECT_TRUE(u.UseMoney(0, "AddStep")); }, "UserMoney", 50, {}, 1},
        {"stage", [](LocalUser& u) { u.SetAvailabeStage(17); }, "AvailabeStage", 17, {"ON_STAGE_NUMBER_CHANGE"}, 0},
        {"room", [](LocalUser& u) { u.SetAvailableRoomIndex(3, true); }, "AvailableRoomIndex", 3, {}, 1},
        {"room, no sync", [](LocalUser& u) { u.SetAvailableRoomIndex(4, false); }, "AvailableRoomIndex", 4, {}, 0},
        {"fixed room", [](LocalUser& u) { u.SetFixedRoomOrder(2); }, "FixedRoomOrder", 2, {}, 0},
        {"nickname", [](LocalUser& u) { u.SetNickName("Mira"); }, "DisplayName", std::string("Mira"), {}, 0},
        {"team", [](LocalUser& u) { u.SetTeamId("team-7"); }, "TeamId", std::string("team-7"), {}, 1},
        {"portrait", [](LocalUser& u) { u.SetHeadUrl("http://127.0.0.1/p.png"); }, "HeadUrl",
         std::string("http://127.0.0.1/p.png"), {}, 0},
        {"frame", [](LocalUser& u) { u.SetHeadFrame("frame3"); }, "HeadFrame", std::string("frame3"), {}, 0},
        {"chapter stage", [](LocalUser& u) { u.LogFinishedChapterPlayStageCount(); }, "FinishedChapterStageCount", 1, {}, 0},
        {"all stages", [](LocalUser& u) { u.CompleteAllStage(); }, "FinishAllStage", 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken for each case, as earlier cases have already raised the count.
        const int uploadsBefore = Uploads();
        c.apply(user);
        if (const int* number = std::get_if<int>(&c.stored)) {
            EXPECT_EQ(DB::GetInt(c.key, -1), *number);
        } else {
            EXPECT_EQ(DB::GetString(c.key), std::get<std::string>(c.stored));
        }
        // Take also empties the log, so messages of one case cannot show up in the next.
        EXPECT_EQ(log.Take(), c.events);
        EXPECT_EQ(Uploads() - uploadsBefore, c.uploads);
    }
    // The change counters sum every change of the balance since they were cleared.
    EXPECT_EQ(DB::GetInt("UserCoin_Change", -1), 0);
    // 12 gained less 2 spent; the refused operations and the zero spend add nothing.
    EXPECT_EQ(DB::GetInt("UserMoney_Change", -1), 10);
    // Setting the stage also moves the global current stage, not just the record.
    EXPECT_EQ(GlobalVars::CurStageNum, 17);

    settings.DefaultCoin = 999;  // not granted again: the balance is stored
    LocalUser back = Restarted();
    EXPECT_EQ(back.Coins, 100);
    EXPECT_EQ(back.Money, 50);
    EXPECT_EQ(back.AvailabeStage, 18);  // every stage was won and more are released: the next opens
    EXPECT_FALSE(back.FinishAllStage);
    // Written by the case without sync: leaving out the upload does not leave out the store.
    EXPECT_EQ(back.AvailableRoomIndex, 4);
    EXPECT_EQ(back.FixedRoomOrder, 2);
    EXPECT_EQ(back.CurrentViewRoomIndex, 2);  // the fixed room is on view
    EXPECT_EQ(back.NickName, "Mira");
    EXPECT_EQ(back.GetTeamId(), "team-7");
    EXPECT_EQ(back.HeadUrl, "http://127.0.0.1/p.png");
    EXPECT_EQ(back.HeadFrame, "frame3");
    EXPECT_EQ(back.FinishedChapterStageCount, 0);  // cleared with the finished flag
}

// A gain is one booking with its running total: when the store refuses any write of it, neither
// the balance nor the total changes, in the store or in the record, and a restart reads both as
// they were.
TEST_F(LocalUserTest, AGainTheStoreRefusesChangesNeitherTheBalanceNorItsTotal) {
    // The totals are seeded with the same numbers as the balances, so one expected value serves
    // both checks in a case.
    DB::SetInt("UserCoin", 100);
    DB::SetInt("UserMoney", 40);
    DB::SetInt("TotalAddCoin", 100);
    DB::SetInt("TotalAddDiamond", 40);
    LocalUser user;
    user.LoadUserDatas();
    struct Case {
        const char* what;
        std::function<void(LocalUser&)> gain;
        const char* balance;
        const char* total;
        // Pointer to the field that holds the balance in memory, so the same loop can check coins
        // and money.
        int LocalUser::*held;
        int before;
    };
    const Case cases[] = {
        {"coins", [](LocalUser& u) { u.AddCoin(25, "LevelUp", true); }, "UserCoin", "TotalAddCoin", &LocalUser::Coins, 100},
        {"money", [](LocalUser& u) { u.AddMoney(12, "LevelUp"); }, "UserMoney", "TotalAddDiamond", &LocalUser::Money, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Prefs::failNextWrites(1);  // the balance's first write: the total comes after it
        c.gain(user);
        // Only one write is made to fail, so a write of the total after it would succeed. Finding
        // the total unchanged shows that a refused balance does not leave a gain counted without
        // its coins.
        EXPECT_EQ(DB::GetInt(c.balance, -1), c.before);
        EXPECT_EQ(DB::GetInt(c.total, -1), c.before);
        EXPECT_EQ(user.*c.held, c.before);
        // The new record is built from the store alone, so it would reveal a half-written gain
        // that the running record hides.
        LocalUser back = Restarted();
        EXPECT_EQ(back.*c.held, c.before);
        EXPECT_EQ(DB::GetInt(c.total, -1), c.before);
    }
}

// Listeners to the coin message run in the middle of the reporting: the total has been sent by
// then, the line for the source has not. The test pins that order because a listener can observe
// it.
TEST_F(LocalUserTest, SpendsAreReportedWithTheCoinEventBetweenTheTotalAndTheSource) {
    DB::SetInt("UserCoin", 50);
    DB::SetInt("UserMoney", 50);
    LocalUser user;
    user.LoadUserDatas();
    std::vector<std::string> order;
    MessageCenter::Instance().AddListener(MessageName::ON_COIN_USE, MessageCenter::MessageNoParam([&] {
                                              order.push_back("event after " + std::to_string(QuilloraPlugin::GA()->Events().size()));
                                          }));
    ASSERT_TRUE(user.UseCoin(10, ""));
    ASSERT_TRUE(user.UseMoney(0, "Wheel"));
    // An empty source is reported as "Empty", and a spend of zero money is reported like any
    // other, with value 0.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Resources:Cost:TotalCoins=10", "Resources:Cost:Coins:Empty=10",
                                                        "Resources:Cost:TotalMoney=0", "Resources:Cost:Money:Wheel=0"}));
    // One design event had been sent when the coin message arrived. The money spend adds no entry,
    // as it does not raise the coin message.
    EXPECT_EQ(order, (std::vector<std::string>{"event after 1"}));
    const auto& resources = QuilloraPlugin::GA()->Resources();
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].flow, GA::ResourceFlow::Sink);
    EXPECT_EQ(QuilloraPlugin::Firebase()->Events().back().name, "spend_virtual_currency");
}

TEST_F(LocalUserTest, NegativeCoinsAreASpendOnlyInDeveloperMode) {
    DB::SetInt("UserCoin", 10);
    LocalUser user;
    user.LoadUserDatas();
    // A negative spend would add coins, so it is refused outside developer mode.
    EXPECT_FALSE(user.UseCoin(-5, "Dev"));
    EXPECT_EQ(user.Coins, 10);
    App::developMode = true;
    EXPECT_TRUE(user.UseCoin(-5, "Dev"));
    // 10 - (-5) = 15: in developer mode the sign is taken as it is and the spend becomes a gain.
    EXPECT_EQ(user.Coins, 15);
    EXPECT_EQ(DB::GetInt("UserCoin", -1), 15);
}

TEST_F(LocalUserTest, NewlyReleasedStagesOpenTheNextStageForAPlayerWhoWonThemAll) {
    struct Case {
        int releasedStages;
        int stage;
        bool finished;
    };
    // With 200 stages released the winner of stage 200 stays there as finished. With 240 released,
    // stage 201 opens, and the finished flag and the chapter count of 6 are both cleared.
    const Case cases[] = {{200, 200, true}, {240, 201, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedStages);
        // Seeded anew in each case, because a load may write the corrected stage and flag back to
        // the store.
        DB::SetInt("AvailabeStage", 200);
        DB::SetInt("FinishAllStage", 1);
        DB::SetInt("FinishedChapterStageCount", 6);
        // Has to be set before the load, which compares the stored stage with the number released.
        GlobalVars::CurrentStageToRoomConfig = {c.releasedStages, 6};
        LocalUser user;
        user.LoadUserDatas();
        EXPECT_EQ(user.AvailabeStage, c.stage);
        EXPECT_EQ(DB::GetInt("AvailabeStage", -1), c.stage);
        EXPECT_EQ(GlobalVars::CurStageNum, c.stage);
        EXPECT_EQ(user.FinishAllStage, c.finished);
        EXPECT_EQ(DB::GetInt("FinishAllStage", -1), c.finished ? 1 : 0);
        EXPECT_EQ(DB::GetInt("FinishedChapterStageCount", -1), c.finished ? 6 : 0);
    }
}

// Room indexes start at 0, so 6 released rooms end at index 5. A stored 9 becomes 5, is written
// back and uploaded once; a stored 5 is in range and causes no upload.
TEST_F(LocalUserTest, ARoomBeyondTheReleaseIsBroughtBackToTheLastReleasedRoomAndUploaded) {
    struct Case {
        int stored;
        int rooms;  // rooms released
        int loaded;
        int uploads;
    };
    // Without a release in force there is no last room: the index stays.
    const Case cases[] = {{5, 6, 5, 0}, {9, 6, 5, 1}, {9, 0, 9, 0}};
    // With balances already stored the load grants nothing; otherwise the uploads of the two
    // starting grants would mix with the one under test.
    DB::SetInt("UserCoin", 1);
    DB::SetInt("UserMoney", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DB::SetInt("AvailableRoomIndex", c.stored);
        GlobalVars::CurrentStageToRoomConfig = {200, c.rooms};
        const int before = Uploads();
        LocalUser user;
        user.LoadUserDatas();
        EXPECT_EQ(user.AvailableRoomIndex, c.loaded);
        EXPECT_EQ(user.CurrentViewRoomIndex, c.loaded);
        EXPECT_EQ(DB::GetInt("AvailableRoomIndex", -1), c.loaded);
        EXPECT_EQ(Uploads() - before, c.uploads);
    }
}

// Changing the view keeps the previous index: after 2 and then 5 the last room is 2. The view
// alone is not stored as the available room. Opening room 6 moves the view too, so the last room
// becomes 5.
TEST_F(LocalUserTest, TheRoomOnViewRemembersTheOneBefore) {
    LocalUser user;
    user.SetCurrentViewRoomIndex(2);
    user.SetCurrentViewRoomIndex(5);
    EXPECT_EQ(user.LastRoomOrder, 2);
    EXPECT_FALSE(DB::HasKey("AvailableRoomIndex"));
    user.SetAvailableRoomIndex(6, false);
    EXPECT_EQ(user.LastRoomOrder, 5);
    EXPECT_EQ(user.CurrentViewRoomIndex, 6);
}

TEST_F(LocalUserTest, StoredOnlyValuesReadTheirDefaultsAndWriteThrough) {
    // LoadUserDatas is not called here: these accessors work on the store directly and give their
    // defaults while a key is missing.
    LocalUser user;
    EXPECT_EQ(user.MaxAdsCountToday(), 4);
    EXPECT_EQ(user.AdsCountToday(), 0);
    EXPECT_EQ(LocalUser::currentMapMusic(), "sound_inmap");
    // An empty name does not silence the map; the store holds the default track afterwards.
    LocalUser::SetCurrentMapMusic("");
    EXPECT_EQ(DB::GetString("CurrentMapMusic"), "sound_inmap");
    LocalUser::SetCurrentMapMusic("sound_garden");
    EXPECT_EQ(LocalUser::currentMapMusic(), "sound_garden");
    user.SetAdsCountToday(user.AdsCountToday() + 1);
    EXPECT_EQ(DB::GetInt("LocalUserAdsCount", -1), 1);
    user.SetTeamName("Gardeners");
    // Asked of a different record, so the name must come from the store and not from the object
    // that set it.
    EXPECT_EQ(LocalUser{}.teamName(), "Gardeners");
    user.SetBefore100HappenedPurchase(true);
    EXPECT_EQ(DB::GetInt("Before100HappenedPurchase", -1), 1);
    user.SetIsOldPurchaseUser(false);
    EXPECT_EQ(DB::GetInt("IsOldPurchaseUser", -1), 0);
    // The stored 0 reads back as false.
    EXPECT_FALSE(user.IsOldPurchaseUser());
}

TEST_F(LocalUserTest, OnlyACompletedPurchaseBeforeStageEightyMarksAnEarlyBuyer) {
    struct Case {
        int stage;
        int orderState;
        int marked;  // -1: untouched
    };
    // Stage 79 is the last that counts and order state 2 the only one here that marks the buyer.
    // Despite the 100 in the key's name, stage 80 already leaves it untouched.
    const Case cases[] = {{79, 2, 1}, {80, 2, -1}, {12, 1, -1}, {12, 4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Both traces of a mark are removed first, so that -1 below means this case wrote nothing.
        DB::DeleteKey("Before100HappenedPurchase");
        VedidEdadedovAnalytics::Reset();
        LocalUser user;
        // Set on the field directly, so no stage is stored and no stage message raised.
        user.AvailabeStage = c.stage;
        user.OnBuyAnalytics(c.orderState);
        EXPECT_EQ(DB::GetInt("Before100HappenedPurchase", -1), c.marked);
        // The user property goes out together with the mark and is absent without it.
        EXPECT_EQ(VedidEdadedovAnalytics::UserProperties.count("AD_Add_Steps"), c.marked == 1 ? 1u : 0u);
    }
}

TEST_F(LocalUserTest, TheStageBandIsTenWideBelowStageOneHundredThenFifty) {
    struct Case {
        int stage;
        int band;
        int width;
    };
    // The band is the stage divided by the width, rounded down: 57 / 10 = 5 and 149 / 50 = 2.
    // Numbers repeat across the change at 100, since stage 20 to 29 would also be band 2, so a
    // band is unique only together with its width.
    const Case cases[] = {{1, 0, 10}, {57, 5, 10}, {99, 9, 10}, {100, 2, 50}, {149, 2, 50}, {150, 3, 50}};
    for (const Case& c : cases) {
        LocalUser user;
        user.AvailabeStage = c.stage;
        // Starts at 0, which is no valid width, so the check below shows that the call really
        // filled it in.
        int width = 0;
        EXPECT_EQ(user.GetStageSection(width), c.band) << c.stage;
        EXPECT_EQ(width, c.width) << c.stage;
    }
}

// The cloud record reads the record's fields through the declaration, under their cloud keys.
TEST_F(LocalUserTest, TheCloudDeclarationReadsEachFieldUnderItsCloudKey) {
    DB::SetInt("UserCoin", 70);
    DB::SetInt("UserMoney", 8);
    DB::SetString("DisplayName", "Mira");
    DB::SetString("TeamId", "team-7");
    // The store and the cloud use different names for this value: it is seeded under this key and
    // looked up below as "SevenDayProgress".
    DB::SetInt("7DayRewardProgress", 3);
    DB::SetInt("AvailabeStage", 12);
    LocalUser user;
    user.LoadUserDatas();
    // Finds the declared field by its cloud key and reads it from the loaded record through the
    // member pointer, which is either a number or a text. "absent" is returned for an undeclared
    // key, so that it can be told from a declared field that is empty.
    auto text = [&](const char* key) -> std::string {
        for (const LocalUser::SyncField& f : LocalUser::CloudFields()) {
            if (std::string(f.tag.Key) != key) continue;
            if (auto number = std::get_if<int LocalUser::*>(&f.field)) return std::to_string(user.**number);
            return user.*std::get<std::string LocalUser::*>(f.field);
        }
        return "absent";
    };
    EXPECT_EQ(text("UserCoin"), "70");
    EXPECT_EQ(text("UserMoney"), "8");
    EXPECT_EQ(text("DisplayName"), "Mira");
    EXPECT_EQ(text("TeamId"), "team-7");
    EXPECT_EQ(text("SevenDayProgress"), "3");
    EXPECT_EQ(text("AvailabeStage"), "12");
    // Declared but never seeded, so it reads as empty text and not as "absent".
    EXPECT_EQ(text("RoomGroup11"), "");
    EXPECT_EQ(text("FixedRoomOrder"), "absent");  // stored, but not synchronised
}

}  // namespace
}  // namespace tovanest
