/*
 * Calls the analytics facade as the game does and reads back what it recorded in its static
 * Events, UserProperties and InstallData. The player's figures reach it through the replaceable
 * facts hook, which the fixture points at a struct the tests fill in. Install data comes by way of
 * QuilloraPlugin's handlers, and the out-of-lives manager's reports land in the same event record.
 * Because this is static state, the fixture clears it before and after each test, and table tests
 * clear what they need between rows.
 */
#include "ads_analytics/VedidEdadedovAnalytics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ABTestManager.h"
#include "ads_analytics/OutOfHeartManager.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovService.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

using Properties = VedidEdadedovAnalytics::Properties;

// The facade without an edition (the service never starts here: the start-up rule is tested with
// the game's start-up): every report is kept in the facade's own record.
class VedidEdadedovAnalyticsTest : public ::testing::Test {
protected:
    // Clears leftovers first, then installs the hook. A later Reset of the facade leaves the hook
    // in place: the login test resets it for each row and still gets its figures from s_facts.
    VedidEdadedovAnalyticsTest() {
        VedidEdadedovAnalytics::Reset();
        QuilloraPlugin::Reset();
        OutOfHeartManager::Latched = false;
        OutOfHeartManager::Tracked.clear();
        s_facts = {};
        // Returns a copy of s_facts as it is at the time of the call, so a test can change the
        // figures between two reports.
        VedidEdadedovAnalytics::facts = [] { return s_facts; };
    }
    ~VedidEdadedovAnalyticsTest() override {
        VedidEdadedovAnalytics::facts = nullptr;
        VedidEdadedovAnalytics::Reset();
        QuilloraPlugin::Reset();
        OutOfHeartManager::Latched = false;
        OutOfHeartManager::Tracked.clear();
        // The login test changes these two App fields, and no Reset here is relied on to restore
        // them.
        App::installState = App::InstallState::Normal;
        App::InstallVersion = 0;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& event : VedidEdadedovAnalytics::Events) names.push_back(event.name);
        return names;
    }
    // nullopt means the property was not set, which the tests keep apart from one set to an empty
    // text.
    static std::optional<std::string> Property(const std::string& key) {
        const auto& all = VedidEdadedovAnalytics::UserProperties;
        const auto found = all.find(key);
        return found == all.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    // Static so that the hook's lambda, which captures nothing, can reach it. It therefore
    // outlives the fixture and is emptied in the constructor.
    static inline VedidEdadedovAnalytics::Facts s_facts;
    // Declared before the facade object, so it is made first and destroyed last.
    platform::TestHost host;
    VedidEdadedovAnalytics analytics;
};

// Only a complete order reports: the first purchase says "if_first" and sets "first_pay_time";
// a later one leaves "first_pay_time" as it was and moves "last_pay_time".
TEST_F(VedidEdadedovAnalyticsTest, OnlyACompleteOrderReportsAndTheFirstPayTimeIsSetOnce) {
    const struct {
        const char* what;
        int state;
    } incomplete[] = {{"none", 0}, {"waiting", 1}, {"cancelled", 3}, {"failed", 4}};
    // No clearing between rows is needed, because each one has to leave both records empty.
    for (const auto& c : incomplete) {
        SCOPED_TRACE(c.what);
        analytics.OnBuyAnalytics({c.state, "gem_pack_1", 1.99f, "EUR"});
        EXPECT_TRUE(VedidEdadedovAnalytics::Events.empty());
        EXPECT_TRUE(VedidEdadedovAnalytics::UserProperties.empty());
    }

    // The count and the total already include the order being reported. total_pay is taken from
    // the facts, not from the order's price: the second order costs 4.99 but reports 1.99 + 4.99 =
    // 6.98.
    s_facts.purchaseCount = 1;
    s_facts.totalPurchase = 1.99f;
    analytics.OnBuyAnalytics({VedidEdadedovAnalytics::kOrderComplete, "gem_pack_1", 1.99f, "EUR"});
    const std::optional<std::string> firstTime = Property("first_pay_time");
    ASSERT_TRUE(firstTime);
    // Ten characters of date, a space and twelve of time with milliseconds make 23.
    EXPECT_EQ(firstTime->size(), 23u) << "yyyy-MM-dd HH:mm:ss.fff: " << *firstTime;
    EXPECT_EQ(Property("last_pay_time"), firstTime);
    EXPECT_EQ(Property("total_pay"), "1.99");

    // The clock has to move between the orders, or the two payment times could be the same text
    // and the check for a changed last_pay_time would fail.
    host.advance(2);
    s_facts.purchaseCount = 2;
    s_facts.totalPurchase = 6.98f;
    analytics.OnBuyAnalytics({VedidEdadedovAnalytics::kOrderComplete, "gem_pack_2", 4.99f, "USD"});
    EXPECT_EQ(Property("first_pay_time"), firstTime);
    EXPECT_NE(Property("last_pay_time"), firstTime);
    EXPECT_EQ(Property("total_pay"), "6.98");

    ASSERT_EQ(Names(), (std::vector<std::string>{"Purchase", "Purchase"}));
    // Properties are a list of pairs, not a map, so their order is part of what is compared.
    EXPECT_EQ(VedidEdadedovAnalytics::Events[0].properties,
              (Properties{{"goods_id", "gem_pack_1"}, {"if_first", "True"}, {"pay_amount", "1.99"}, {"pay_currency", "EUR"}}));
    EXPECT_EQ(VedidEdadedovAnalytics::Events[1].properties,
              (Properties{{"goods_id", "gem_pack_2"}, {"if_first", "False"}, {"pay_amount", "4.99"}, {"pay_currency", "USD"}}));
}

// Each opening of the out-of-lives window is paired with at most one fill, the first gain of
// lives after it, named by its source.
TEST_F(VedidEdadedovAnalyticsTest, TheOutOfLivesFunnelPairsAnOpeningWithTheFirstGain) {
    // A row replays its moments in order and lists the "type" values that must be sent for them.
    struct Case {
        const char* what;
        std::vector<std::string> moments;  // "show", or the source of a gain
        std::vector<std::string> sent;
    };
    // A second opening before a gain sends nothing, hence a single "Out" for two shows. In "show",
    // "Team", "Ads" the team's gain closes the opening, so the ad's gain goes unreported. "Team"
    // is sent under its own name, while the other sources are renamed, such as "Auto" to
    // "WaitFill".
    const Case cases[] = {
        {"two openings, no gain", {"show", "show"}, {"Out"}},
        {"a gain without an opening", {"Ads"}, {}},
        {"a gain from the team", {"show", "Team", "Ads"}, {"Out", "Team"}},
        {"by ad", {"show", "Ads"}, {"Out", "AdsFill"}},
        {"by waiting", {"show", "Auto"}, {"Out", "WaitFill"}},
        {"by diamonds", {"show", "Money"}, {"Out", "DiamondFill"}},
        {"by a pre-level item", {"show", "PreGameItem"}, {"Out", "ItemFill"}},
        {"opened again after a fill", {"show", "Auto", "show", "Money"}, {"Out", "WaitFill", "Out", "DiamondFill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VedidEdadedovAnalytics::Events.clear();
        // The first row ends with an opening still unanswered. Without this, the "Ads" gain of the
        // next row would be paired with it and send a fill.
        OutOfHeartManager::Latched = false;
        for (const std::string& moment : c.moments) {
            if (moment == "show") {
                OutOfHeartManager::ShowOutOfHeart();
            } else {
                OutOfHeartManager::SolveOutOfHeart(moment);
            }
        }
        std::vector<std::string> sent;
        for (const auto& event : VedidEdadedovAnalytics::Events) {
            ASSERT_EQ(event.name, "outof_heart");
            // ASSERT, since the lines below read the first property.
            ASSERT_EQ(event.properties.size(), 1u);
            EXPECT_EQ(event.properties[0].first, "type");
            sent.push_back(event.properties[0].second);
        }
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(VedidEdadedovAnalyticsTest, VersionNumbersAndPropertyTextsReadAsTheServiceLogsThem) {
    // The number is major * 10000 + minor * 100 + patch: 21530 gives 2, then 1530 / 100 = 15, then
    // 30. Parts are written without leading zeros, so 10402 reads "1.4.2".
    const struct {
        int number;
        const char* text;
    } versions[] = {{10402, "1.4.2"}, {10500, "1.5.0"}, {21530, "2.15.30"}, {0, "0.0.0"}};
    for (const auto& v : versions) EXPECT_EQ(VedidEdadedovAnalytics::ConvertToVersionString(v.number), v.text);

    const Properties one{{"stage_num", "3"}};
    // Each pair ends with a comma and a space, the last one included. An empty value keeps its
    // key, and a null pointer gives an empty text.
    EXPECT_EQ(VedidEdadedovAnalytics::ParseStr(&one), "stage_num: 3, ");
    const Properties two{{"ads_type", "AddStepB"}, {"revenue", ""}};
    EXPECT_EQ(VedidEdadedovAnalytics::ParseStr(&two), "ads_type: AddStepB, revenue: , ");
    EXPECT_EQ(VedidEdadedovAnalytics::ParseStr(nullptr), "");
}

// The install data is heard through the plugin's event: the media source and campaign become
// the two source properties; an absent value stays absent.
TEST_F(VedidEdadedovAnalyticsTest, TheInstallDataComesThroughThePluginsEvent) {
    // Registered once for the whole table. The Reset in the loop is the facade's, not the
    // plugin's, so the listener stays in place.
    VedidEdadedovAnalytics::AddOnLoadAFInstallDataListener();
    EXPECT_EQ(QuilloraPlugin::InstallDataHandlerCount(), 1u);
    struct Case {
        const char* data;
        std::optional<std::string> media;
        std::optional<std::string> campaign;
        std::string campaignId;
    };
    // An absent source or campaign leaves its property unset, without the "Organic" that the
    // plugin puts in App. The campaign id differs: it is trimmed when present and becomes the text
    // "null" when absent.
    const Case cases[] = {
        {R"({"media_source":"fb_ads","campaign":"spring_07","campaign_id":" 42 "})", "fb_ads", "spring_07", "42"},
        {R"({"af_status":"Organic"})", std::nullopt, std::nullopt, "null"},
        {R"({"media_source":"video_net"})", "video_net", std::nullopt, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Empties the properties and InstallData, so that an absent value is not hidden by the row
        // before and the size of 1 counts this row's delivery alone.
        VedidEdadedovAnalytics::Reset();
        QuilloraPlugin::OnLoadAppsFlyerInstallData(c.data);
        EXPECT_EQ(Property("User_source_media"), c.media);
        EXPECT_EQ(Property("User_source_campaign"), c.campaign);
        ASSERT_EQ(VedidEdadedovAnalytics::InstallData.size(), 1u);
        EXPECT_EQ(VedidEdadedovAnalytics::InstallData[0].at("campaign_id"), c.campaignId);
    }
}

// The login report: a first start registers; the install's version is told as major.minor.patch;
// the device id sent is the random id of this install, never the device's identifier.
TEST_F(VedidEdadedovAnalyticsTest, TheLoginReportsTheInstallsOwnIdAndRegistersAFirstStart) {
    // These come back under other names: lives as "power", diamonds as "diamond" and nickName as
    // "player_name".
    s_facts.lives = 4;
    s_facts.coins = 120;
    s_facts.diamonds = 9;
    s_facts.nickName = "Mira";
    struct Case {
        const char* what;
        App::InstallState state;
        int installVersion;
        std::vector<std::string> events;
        std::string isFirst;
        std::optional<std::string> registerVersion;
    };
    // On a first start "register" comes before "login". An install version of 0 sends no
    // register_version at all, although the converter would turn it into "0.0.0".
    const Case cases[] = {
        {"a first start", App::InstallState::Install, 10500, {"register", "login"}, "True", "1.5.0"},
        {"a later start", App::InstallState::Normal, 10402, {"login"}, "False", "1.4.2"},
        {"no install version", App::InstallState::Normal, 0, {"login"}, "False", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also drops the register_version of the row before, which the last row expects to be
        // absent.
        VedidEdadedovAnalytics::Reset();
        App::installState = c.state;
        App::InstallVersion = c.installVersion;
        analytics.OnLogin();
        EXPECT_EQ(Names(), c.events);
        // The login event is the last one in either case, and is_first must be its second
        // property.
        EXPECT_EQ(VedidEdadedovAnalytics::Events.back().properties.at(1), (std::pair<std::string, std::string>{"is_first", c.isFirst}));
        EXPECT_EQ(Property("register_version"), c.registerVersion);
        const std::optional<std::string> deviceId = Property("device_id");
        ASSERT_TRUE(deviceId);
        // The usual text form of a GUID: 32 hex digits and four hyphens.
        EXPECT_EQ(deviceId->size(), 36u);
        EXPECT_NE(*deviceId, platform::SystemInfo::deviceUniqueIdentifier());
        EXPECT_EQ(Property("power"), "4");
        EXPECT_EQ(Property("coins"), "120");
        EXPECT_EQ(Property("diamond"), "9");
        EXPECT_EQ(Property("player_name"), "Mira");
    }
}

// Every event the service records carries the super properties of the moment; the step tuning's
// count only while it exists, the event tests only when there are some.
TEST_F(VedidEdadedovAnalyticsTest, TheSuperPropertiesTellThePlayersStateOfTheMoment) {
    // Filled by position, so adding or moving a field in Facts changes what these numbers mean.
    // Here 2.5 becomes curr_pay, 7 curr_level, 3 curr_energy, 250 curr_coin, 12 curr_diamond and 4
    // data_ver.
    s_facts = {2.5f, 1, 7, 6, 3, 250, 12, 1, 4, std::nullopt, "", false};
    EXPECT_EQ(analytics.GetDynamicSuperProperties(),
              (Properties{{"curr_pay", "2.5"}, {"pay_times", "1"}, {"curr_level", "7"}, {"curr_energy", "3"},
                          {"curr_coin", "250"}, {"curr_diamond", "12"}, {"total_room", "1"}, {"data_ver", "4"}}));
    // Zero or a negative number is a real value here; absence is told by nullopt, not by a special
    // number.
    s_facts.dynamicStep = -2;
    const Properties withStep = analytics.GetDynamicSuperProperties();
    EXPECT_EQ(withStep.back(), (std::pair<std::string, std::string>{"dynamic_step", "-2"}));

    // Keys and values are parallel lists: "Board" pairs with 1 and "Shop" with 0, giving
    // "Board_1,Shop_0".
    DB::SetString("EventTestDic", R"({"keys":["Board","Shop"],"values":[1,0]})");
    ABTestManager::Reset();  // read from the store again
    const Properties withTests = analytics.GetDynamicSuperProperties();
    EXPECT_EQ(withTests.back(), (std::pair<std::string, std::string>{"ab_event_text", "Board_1,Shop_0"}));
    // The optional entries keep a fixed order at the end, the step count before the event tests.
    EXPECT_EQ(withTests[withTests.size() - 2].first, "dynamic_step");
    ABTestManager::Reset();
}

// Without a started service every report is accepted and nothing is recorded by the service.
TEST_F(VedidEdadedovAnalyticsTest, ANotStartedServiceRecordsNothing) {
    EXPECT_FALSE(analytics.ServiceStarted());
    analytics.Track_stage_start(3, 1);
    VedidEdadedovAnalytics::SetUser_AB(1);
    analytics.Track_first_check_id("1042");
    EXPECT_EQ(Names(), (std::vector<std::string>{"stage_start"}));
    EXPECT_TRUE(VedidEdadedovService::Records().empty());
    EXPECT_TRUE(VedidEdadedovService::Profile().empty());
    // One event and two user properties were reported, and each counts as unrecorded. The facade's
    // own record still holds the event, so the two records must not be confused.
    EXPECT_EQ(VedidEdadedovService::Unrecorded(), 3);
}

// With the developer switch on, every report is logged as the service gets it: an event with its
// properties, then the super properties it is given; user properties set and set once.
TEST_F(VedidEdadedovAnalyticsTest, TheDeveloperSwitchLogsEveryReport) {
    using platform::Log;
    using platform::LogLevel;
    App::developMode = true;
    // Keeps the log lines so that Log::contains can search them; clearing next removes those from
    // before this test.
    Log::setCapture(true);
    Log::clear();
    // Static so that the lambda below can read it without a capture, which lets the test flip the
    // switch without replacing the hook.
    static bool on = false;
    VedidEdadedovAnalytics::showLog = [] { return on; };
    analytics.Track_stage_start(3, 1);
    EXPECT_FALSE(Log::contains(LogLevel::Info, "Debug_ThinkingAnalytics")) << "silent with the switch off";
    on = true;
    analytics.Track_stage_start(3, 1);
    VedidEdadedovAnalytics::SetUser_first_pay_time("2026-01-02 03:04:05.006");
    VedidEdadedovAnalytics::SetUser_curr_level(4);
    // The event name, then its properties in the form ParseStr gives them, with the trailing
    // separator.
    EXPECT_TRUE(Log::contains(LogLevel::Info, "stage_start ## stage_num: 3, try_times: 1, "));
    EXPECT_TRUE(Log::contains(LogLevel::Info, "Debug_ThinkingAnalytics_GetDynamicSuperProperties"));
    EXPECT_TRUE(Log::contains(LogLevel::Info, "first_pay_time: 2026-01-02 03:04:05.006, "));
    // Comes from first_pay_time, which must not be overwritten by a later report.
    EXPECT_TRUE(Log::contains(LogLevel::Info, "Debug_ThinkingAnalytics_UserSetOnce"));
    EXPECT_TRUE(Log::contains(LogLevel::Info, "curr_level: 4, "));
    // The fixture does not restore these two, so the test does. The checks above are EXPECTs,
    // which let the test go on after a failure, so these lines are still reached.
    VedidEdadedovAnalytics::showLog = nullptr;
    App::developMode = false;
}

}  // namespace
}  // namespace tovanest
