/*
 * Drives the plugin's static interface the way the app does and reads the results from its two
 * facades, from App's static fields and from registered handlers. Conversion data goes in as JSON
 * text, is told to the handlers and sorted into App's source, campaign and user type, and ends up
 * as dimensions on the design-event facade. The facades exist once RuntimeInit has run, and that
 * facade may start only after the remote flags are updated. Since this state is static, it is put
 * back after each test.
 */
#include "ads_analytics/QuilloraPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/FireBaseFlag.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// GoogleTest makes a new fixture for each test, but the plugin, the services and App hold static
// state that outlives it. A test that changes another App field must have it put back in TearDown
// too, or later tests depend on the running order.
class QuilloraPluginTest : public ::testing::Test {
protected:
    // The tests call CloudFlag::Instance().Update() to play the end of a fetch, so an instance has
    // to be in place before the test body runs.
    void SetUp() override { CloudFlag::SetInstance(std::make_unique<FireBaseFlag>()); }
    void TearDown() override {
        QuilloraPlugin::Reset();
        AttributionService::Reset();
        CloudFlag::SetInstance(nullptr);
        App::isVersionNewUser = false;
        App::ABUser = 0;
        App::PlayMinutes = 0;
        App::OpenAppCount = 0;
        App::m_userType = static_cast<int>(App::UserType::Normal);
        App::MediaSource.clear();
        App::Campaign.clear();
    }
    // A remote flag as the last fetch stored it.
    static void StoredFlag(const std::string& key, const std::string& value) {
        // An empty value removes the key instead of storing an empty text, so a table row without
        // a flag also clears what an earlier row stored.
        if (value.empty()) {
            DB::DeleteKey("FirebaseFlag" + key);
        } else {
            DB::SetString("FirebaseFlag" + key, value);
        }
    }
    // As a member, the host is made before SetUp and destroyed after TearDown, so it is there for
    // both.
    platform::TestHost host;
};

TEST_F(QuilloraPluginTest, FunnelStepsReachBothFacadesOnlyForNewUsersOfThisBuild) {
    QuilloraPlugin::RuntimeInit();
    App::OpenAppCount = 1;
    App::isVersionNewUser = false;
    // The refused step must leave no trace: if it were remembered or used up a number, StartState
    // could not be step 2 below.
    QuilloraPlugin::OnceStepTracker("GameStart");
    EXPECT_TRUE(QuilloraPlugin::GA()->Events().empty()) << "an upgraded player is not in the funnel";
    EXPECT_TRUE(QuilloraPlugin::Firebase()->Events().empty());
    App::isVersionNewUser = true;
    QuilloraPlugin::OnceStepTracker("GameStart");
    QuilloraPlugin::OnceStepTracker("StartState");
    // ASSERT, because the next line indexes the second event and must not run on a shorter list.
    ASSERT_EQ(QuilloraPlugin::GA()->Events().size(), 2u);
    // The number after OpenApp is OpenAppCount, and the step is padded to three digits here, while
    // the Firebase parameter below carries a plain "2".
    EXPECT_EQ(QuilloraPlugin::GA()->Events()[1].name, "OnceEvent:OpenApp1:Step:002:StartState");
    ASSERT_EQ(QuilloraPlugin::Firebase()->Events().size(), 2u);
    EXPECT_EQ(QuilloraPlugin::Firebase()->Events()[1].parameters[1], (std::pair<std::string, std::string>{"Step", "2"}));
    EXPECT_EQ(QuilloraPlugin::TrackedSteps(), (std::vector<std::string>{"GameStart", "StartState"}));
}

TEST_F(QuilloraPluginTest, FacadesAreMadeOnce) {
    EXPECT_EQ(QuilloraPlugin::GA(), nullptr);
    QuilloraPlugin::RuntimeInit();
    GA* ga = QuilloraPlugin::GA();
    FireBaseDimension* firebase = QuilloraPlugin::Firebase();
    ASSERT_NE(ga, nullptr);
    ASSERT_NE(firebase, nullptr);
    // A repeated start must keep the same objects, since code may hold on to the pointers it got
    // earlier.
    QuilloraPlugin::RuntimeInit();
    EXPECT_EQ(QuilloraPlugin::GA(), ga);
    EXPECT_EQ(QuilloraPlugin::Firebase(), firebase);
    QuilloraPlugin::InitAdsAdapter();
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    ASSERT_NE(ads, nullptr);
    QuilloraPlugin::InitAdsAdapter();
    EXPECT_EQ(QuilloraPlugin::Ads(), ads);
}

// The conversion data decides the media source, the campaign, the user types and the three
// dimensions; with no purchase flag stored the design-event service starts once this run's flags
// were fetched and stored.
TEST_F(QuilloraPluginTest, ConversionDataSortsThePlayerIntoUserTypesAndDimensions) {
    // One row holds the stored state and the conversion data first, then what App, the handlers
    // and the dimensions must show.
    struct Case {
        const char* name;
        const char* data;
        // Remote flags as stored before the start; an empty one is deleted through StoredFlag.
        std::string purchaseRoas, purchaseAction, highValueRoas, highValueAction;
        int highValueScore;
        bool newUser;
        // 0 gives the suffix _A and 1 gives _B in the second dimension, except for a high-value
        // player, whose dimension is plain "HighValue".
        int ab;
        // Expected:
        std::string mediaSource, campaign, campaignId;
        // Handlers hear what the data said, so an absent field is nullopt here while App falls
        // back to "Organic". A source present but empty stays an empty text in both.
        std::optional<std::string> heardSource, heardCampaign;
        // nullopt means the dimension is not set at all, as for the player with a high-value
        // score.
        std::optional<std::string> dimension1;
        std::string dimension2;
        App::UserType type;
    };
    const std::string none;
    // The campaign id is trimmed, so " 42 " becomes "42", and a blank or absent id becomes the
    // text "null". "facebook_google" names two networks and yields "Facebook". In the action row
    // the roas flag is "hvr", because "hv" also occurs inside "spring_hva" and would not single
    // out the action flag.
    const Case cases[] = {
        {"no source, no campaign", R"({"af_status":"Organic"})", none, none, none, none, 0, true, 0,
         "Organic", "Organic", "null", std::nullopt, std::nullopt, "Organic", "New_A", App::UserType::Normal},
        {"a source without a campaign is organic", R"({"media_source":"googleadwords_int"})", none, none, none, none,
         0, false, 0, "googleadwords_int", "Organic", "null", "googleadwords_int", std::nullopt, "Organic",
         "Upgrade_A", App::UserType::Normal},
        {"google in any case", R"({"media_source":"GoOgLe_UAC","campaign":"c1","campaign_id":" 42 "})", none, none,
         none, none, 0, true, 1, "GoOgLe_UAC", "c1", "42", "GoOgLe_UAC", "c1", "Adwords", "New_B",
         App::UserType::Normal},
        {"the first matching row wins", R"({"media_source":"facebook_google","campaign":"c1"})", none, none, none,
         none, 0, true, 0, "facebook_google", "c1", "null", "facebook_google", "c1", "Facebook", "New_A",
         App::UserType::Normal},
        {"no row matches", R"({"media_source":"tiny_net","campaign":"c1","campaign_id":"  "})", none, none, none,
         none, 0, true, 0, "tiny_net", "c1", "null", "tiny_net", "c1", "Other", "New_A", App::UserType::Normal},
        {"an empty source is kept as it is", R"({"media_source":"","campaign":"c1"})", none, none, none, none, 0,
         true, 0, "", "c1", "null", "", "c1", "Other", "New_A", App::UserType::Normal},
        {"a high-value score", R"({"media_source":"tiny_net","campaign":"c1"})", none, none, none, none, 10, true, 1,
         "tiny_net", "c1", "null", "tiny_net", "c1", std::nullopt, "HighValue", App::UserType::HighValue},
        {"a purchase campaign", R"({"media_source":"tiny_net","campaign":"spring_roas"})", "roas", "act", "hv", "hva",
         0, true, 0, "tiny_net", "spring_roas", "null", "tiny_net", "spring_roas", "Purchase", "New_A",
         App::UserType::AdvertisePurchase},
        {"a high-value roas campaign", R"({"media_source":"tiny_net","campaign":"spring_hv"})", "roas", "act", "hv",
         "hva", 0, true, 0, "tiny_net", "spring_hv", "null", "tiny_net", "spring_hv", "HighValueRoas", "New_A",
         App::UserType::AdvertiseHighValueRoas},
        {"a high-value action campaign", R"({"media_source":"tiny_net","campaign":"spring_hva"})", "roas", "act", "hvr",
         "hva", 0, true, 0, "tiny_net", "spring_hva", "null", "tiny_net", "spring_hva", "HighValue", "New_A",
         App::UserType::AdvertiseHighValueAction},
        {"blank high-value flags match nothing", R"({"media_source":"tiny_net","campaign":"plain"})", "roas", "act",
         none, none, 0, false, 1, "tiny_net", "plain", "null", "tiny_net", "plain", "Other", "Upgrade_B",
         App::UserType::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuilloraPlugin::Reset();
        // Back to Normal, so that a type left by the row before cannot satisfy this row's check.
        App::m_userType = static_cast<int>(App::UserType::Normal);
        StoredFlag("PurchaseCampaignRoas", c.purchaseRoas);
        StoredFlag("PurchaseCampaignAction", c.purchaseAction);
        StoredFlag("HighValueCampaignRoas", c.highValueRoas);
        StoredFlag("HighValueCampaignAction", c.highValueAction);
        // Written for every row, zero included, or the score of 10 would carry over to the rows
        // after it.
        platform::Prefs::setInt("HighValueUserScore", c.highValueScore);
        App::isVersionNewUser = c.newUser;
        App::ABUser = c.ab;
        QuilloraPlugin::RuntimeInit();
        std::vector<std::string> heard;
        // The handler has to be added before the data is loaded. It holds references to this row's
        // locals, so it must not be called once the row is over.
        QuilloraPlugin::AddOnLoadAFInstallData(
            [&](const std::optional<std::string>& source, const std::optional<std::string>& campaign,
                const std::string& id) {
                EXPECT_EQ(source, c.heardSource);
                EXPECT_EQ(campaign, c.heardCampaign);
                heard.push_back(id);
            });

        QuilloraPlugin::OnLoadAppsFlyerInstallData(c.data);
        EXPECT_EQ(App::MediaSource, c.mediaSource);
        EXPECT_EQ(App::Campaign, c.campaign);
        // Comparing the whole list checks both the id and that the handler ran exactly once.
        EXPECT_EQ(heard, (std::vector<std::string>{c.campaignId}));
        GA* ga = QuilloraPlugin::GA();
        // Looking at one purchase flag is enough, because the table fills or leaves out both
        // together.
        EXPECT_EQ(ga->Active(), !c.purchaseRoas.empty()) << "without a purchase flag it waits for this run's flags";
        CloudFlag::Instance().Update();
        EXPECT_TRUE(ga->Active());
        EXPECT_EQ(ga->Dimension(1), c.dimension1);
        EXPECT_EQ(ga->Dimension(2), c.dimension2);
        EXPECT_EQ(ga->Dimension(3), "Day0-5");
        EXPECT_TRUE(App::IsUserType(c.type));
    }
}

TEST_F(QuilloraPluginTest, ConversionDataThatSaysNothingStartsNothing) {
    // Empty, blank, unparsable, and valid JSON whose top level is an array rather than an object.
    for (const char* data : {"", "  \n", "not json", "[1]"}) {
        SCOPED_TRACE(data);
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        // A marker, so that any write to the source by the refused data would show.
        App::MediaSource = "kept";
        QuilloraPlugin::OnLoadAppsFlyerInstallData(data);
        // Updated flags must not start the service when no usable conversion data came before
        // them.
        CloudFlag::Instance().Update();
        EXPECT_FALSE(QuilloraPlugin::GA()->Started());
        EXPECT_EQ(QuilloraPlugin::Firebase()->state, RemoteConfigKit::kStatusUnreported);
        EXPECT_EQ(App::MediaSource, "kept");
    }
    EXPECT_TRUE(Log::contains(LogLevel::Error, "the conversion data is not a JSON object"));
}

// Each bucket excludes its lower bound and includes its upper one.
TEST_F(QuilloraPluginTest, PlayDaysFallInTheirBuckets) {
    // Bucket widths differ: 45 falls in a range of ten days, 90 in one of thirty, and anything
    // past 360 in the open last one.
    const struct {
        float days;
        const char* bucket;
    } cases[] = {{0, "Day0-5"},      {5, "Day0-5"},        {5.5f, "Day5-10"},     {10, "Day5-10"},
                 {45, "Day40-50"},   {90, "Day60-90"},     {360, "Day330-360"},   {361, "Day360"}};
    for (const auto& c : cases) {
        // App counts play time in minutes, so 5.5 days become 5.5 * 24 * 60 = 7920.
        App::PlayMinutes = static_cast<int>(c.days * 24 * 60);
        EXPECT_EQ(QuilloraPlugin::GetPlayDays(), c.bucket) << c.days << " days";
    }
}

// The stand-in kit delivers an organic install once, on the frame after its start (the app's
// next-frame actions run its pending delivery); design events
// logged before then leave once the design-event service was started.
TEST_F(QuilloraPluginTest, TheStandInKitDeliversAnOrganicInstallOnceAndTheQueuesStart) {
    QuilloraPlugin::RuntimeInit();
    QuilloraPlugin::GA()->LogEvent("Early");
    AttributionService::Settings settings;
    settings.deliverInstallData = true;
    // The plugin's own function is the callback, so a delivery takes the same path as the
    // conversion data in the tests above.
    AttributionService::Start(settings, &QuilloraPlugin::OnLoadAppsFlyerInstallData);
    int heard = 0;
    // Added after the start and still in time, because the delivery is pending until
    // DeliverPending runs.
    QuilloraPlugin::AddOnLoadAFInstallData([&](const auto&, const auto&, const auto&) { ++heard; });
    EXPECT_EQ(heard, 0) << "not on the start's own frame";
    EXPECT_TRUE(AttributionService::DeliverPending());  // what the next frame runs
    EXPECT_FALSE(AttributionService::DeliverPending());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(App::Campaign, "Organic");
    CloudFlag::Instance().Update();
    GA* ga = QuilloraPlugin::GA();
    ASSERT_TRUE(ga->Active());
    host.step(5, 0.25f);
    ga->Update();
    // The one event sent is "Early", logged before the service was active: it was held in the
    // queue, not dropped.
    EXPECT_EQ(ga->SentCount(), 1u);
    EXPECT_EQ(ga->Dimension(1), "Organic");
}

}  // namespace
}  // namespace tovanest
