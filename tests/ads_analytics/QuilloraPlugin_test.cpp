#include "ads_analytics/QuilloraPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AttributionService.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

class QuilloraPluginTest : public ::testing::Test {
protected:
    void TearDown() override {
        QuilloraPlugin::Reset();
        AttributionService::Reset();
        App::isVersionNewUser = false;
        App::MediaSource.clear();
        App::Campaign.clear();
    }
    platform::TestHost host;
};

TEST_F(QuilloraPluginTest, FunnelStepsCountOncePerInstallForNewUsersOfThisBuild) {
    App::isVersionNewUser = false;
    QuilloraPlugin::OnceStepTracker("GameStart");
    EXPECT_TRUE(QuilloraPlugin::TrackedSteps().empty()) << "an upgraded player is not in the funnel";
    App::isVersionNewUser = true;
    QuilloraPlugin::OnceStepTracker("GameStart");
    QuilloraPlugin::OnceStepTracker("GameStart");
    QuilloraPlugin::OnceStepTracker("FirstWin");
    EXPECT_EQ(QuilloraPlugin::TrackedSteps(), (std::vector<std::string>{"GameStart", "FirstWin"}));
    QuilloraPlugin::Reset();  // a later run on the same install
    QuilloraPlugin::OnceStepTracker("GameStart");
    EXPECT_TRUE(QuilloraPlugin::TrackedSteps().empty());
    EXPECT_EQ(DB::GetInt("OnceStep_GameStart", 0), 1);
}

TEST_F(QuilloraPluginTest, FacadesAreMadeOnce) {
    EXPECT_EQ(QuilloraPlugin::GA(), nullptr);
    QuilloraPlugin::RuntimeInit();
    GA* ga = QuilloraPlugin::GA();
    FireBaseDimension* firebase = QuilloraPlugin::Firebase();
    ASSERT_NE(ga, nullptr);
    ASSERT_NE(firebase, nullptr);
    QuilloraPlugin::RuntimeInit();
    EXPECT_EQ(QuilloraPlugin::GA(), ga);
    EXPECT_EQ(QuilloraPlugin::Firebase(), firebase);
    QuilloraPlugin::InitAdsAdapter();
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    ASSERT_NE(ads, nullptr);
    QuilloraPlugin::InitAdsAdapter();
    EXPECT_EQ(QuilloraPlugin::Ads(), ads);
}

// The attribution data reaches the start callback, then every listener; a missing source or
// campaign is organic.
TEST_F(QuilloraPluginTest, InstallDataGivesTheSourceAndCampaign) {
    std::vector<AttributionService::InstallData> heard;
    AttributionService::AddInstallDataListener([&](const auto& data) { heard.push_back(data); });
    AttributionService::DeliverInstallData({{"media_source", "ads"}});
    EXPECT_TRUE(heard.empty()) << "nothing arrives before the service starts";
    AttributionService::Settings settings;
    settings.deliverInstallData = true;
    AttributionService::Start(settings, &QuilloraPlugin::OnInstallData);
    struct Case {
        AttributionService::InstallData data;
        std::string source;
        std::string campaign;
    };
    const std::vector<Case> cases = {
        {{{"media_source", "video_net"}, {"campaign", "spring"}}, "video_net", "spring"},
        {{{"media_source", "video_net"}}, "video_net", "Organic"},
        {{{"media_source", ""}, {"campaign", "x"}}, "Organic", "x"},
        {{}, "Organic", "Organic"},
    };
    for (const Case& c : cases) {
        AttributionService::DeliverInstallData(c.data);
        EXPECT_EQ(App::MediaSource, c.source);
        EXPECT_EQ(App::Campaign, c.campaign);
        EXPECT_EQ(heard.back(), c.data);
    }
    EXPECT_EQ(heard.size(), cases.size());
}

}  // namespace
}  // namespace tovanest
