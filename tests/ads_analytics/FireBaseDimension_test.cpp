#include "ads_analytics/FireBaseDimension.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/services/FireBaseFlag.h"
#include "framework/services/LocalRemoteConfigKit.h"
#include "platform/device/Log.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "player/LocalUser.h"

namespace tovanest {
namespace {

class FireBaseDimensionTest : public ::testing::Test {
protected:
    void SetUp() override { CloudFlag::SetInstance(std::make_unique<FireBaseFlag>()); }
    void TearDown() override {
        CloudFlag::SetInstance(nullptr);
        RemoteConfigKit::Install(nullptr);
    }
    platform::TestHost host;
    platform::TempDir dir;
};

// Once the kit reports ready the facade starts the one flag fetch, whose values are stored.
TEST_F(FireBaseDimensionTest, AReadyKitGetsOneFetchWhoseFlagsAreStored) {
    RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>(dir.write("flags.json", R"({"GameWinSpeed": 12})")));
    FireBaseDimension facade;
    EXPECT_EQ(facade.state, RemoteConfigKit::kStatusUnreported);
    facade.Update();
    EXPECT_EQ(facade.state, 0);
    CloudFlag::Instance().Update();
    EXPECT_EQ(DB::GetInt("FirebaseFlagGameWinSpeed", 0), 12);
    EXPECT_EQ(CloudFlag::Instance().GetIntFlag("GameWinSpeed"), 12);

    dir.write("flags.json", R"({"GameWinSpeed": 30})");
    facade.Update();
    CloudFlag::Instance().Update();
    EXPECT_EQ(DB::GetInt("FirebaseFlagGameWinSpeed", 0), 12) << "one fetch per run";
}

TEST_F(FireBaseDimensionTest, WithoutAFlagFileNothingIsFetchedAndNothingFails) {
    FireBaseDimension facade;
    facade.Update();
    CloudFlag::Instance().Update();
    EXPECT_NE(facade.state, 0);
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
}

// Events go under names without ":", tagged with the player's group, minutes and stage, one every
// 0.2 s; an event with too many parameters is refused.
TEST_F(FireBaseDimensionTest, EventsAreRenamedTaggedAndSentOneEveryFifthOfASecond) {
    App::developMode = true;  // errors reach the platform log
    App::ABUser = 1;
    App::PlayMinutes = 75;
    LocalUser::Current().AvailabeStage = 12;
    FireBaseDimension facade;
    facade.LogEvent("Show:UIShop");
    facade.LogEvent("Bundle:Need:Upgrade", {{"from", "3"}});
    FireBaseDimension::Parameters tooMany;
    for (int i = 0; i < 9; ++i) tooMany.emplace_back("p" + std::to_string(i), "v");
    facade.LogEvent("Big", tooMany);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "Big has 9 parameters"));
    ASSERT_EQ(facade.Events().size(), 2u);
    EXPECT_EQ(facade.Events()[0].name, "Show_UIShop");
    EXPECT_EQ(facade.Events()[1].name, "Bundle_Need_Upgrade");
    EXPECT_EQ(facade.Events()[1].parameters, (FireBaseDimension::Parameters{{"from", "3"}}));
    EXPECT_EQ(facade.Events()[0].abGroup, 1);
    EXPECT_EQ(facade.Events()[0].minutesSinceRegistration, 75);
    EXPECT_EQ(facade.Events()[0].stage, 12);

    facade.Update();
    EXPECT_EQ(facade.SentCount(), 1u);
    host.step(1, 0.1f);
    facade.Update();
    EXPECT_EQ(facade.SentCount(), 1u);
    host.step(1, 0.1f);
    facade.Update();
    EXPECT_EQ(facade.SentCount(), 2u);

    facade.SetUserProperty("BundleVersion", "3");
    facade.SetUserProperty("BundleVersion", "4");
    EXPECT_EQ(facade.UserProperties().at("BundleVersion"), "4");
    App::developMode = false;
    App::ABUser = 0;
    App::PlayMinutes = 0;
    LocalUser::Current() = LocalUser{};
}

}  // namespace
}  // namespace tovanest
