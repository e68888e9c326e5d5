#include "ads_analytics/FireBaseDimension.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/CloudFlag.h"
#include "framework/DB.h"
#include "framework/FireBaseFlag.h"
#include "framework/LocalRemoteConfigKit.h"
#include "platform/device/Log.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"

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

}  // namespace
}  // namespace tovanest
