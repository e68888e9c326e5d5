#include "player/LocalUser.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/App.h"
#include "framework/DB.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

TEST(LocalUser, TodaysAdLimitIsFourInTheFirstDaysAndForBuyers) {
    platform::TestHost host;
    struct Case {
        int lifetimeDay;
        bool purchased;
        int limit;
    };
    const Case cases[] = {{1, false, 4}, {2, false, 4}, {3, false, std::numeric_limits<int>::max()}, {30, true, 4}};
    const int lt = App::LT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetimeDay);
        App::LT = c.lifetimeDay;
        LocalUser user;
        user.HasPurchased = c.purchased;
        DB::SetInt("LocalUserAdsCount", 3);
        user.RefreshTodayAdsCount();
        EXPECT_EQ(DB::GetInt("LocalUserAdsCount", -1), 0);
        EXPECT_EQ(DB::GetInt("LocalUserAdsMaxCount", -1), c.limit);
    }
    App::LT = lt;
}

TEST(LocalUser, AFreshRecordStartsOnStageOneWithoutAFixedRoomAndStoresTheFixedOne) {
    platform::TestHost host;
    LocalUser user;
    EXPECT_EQ(user.AvailabeStage, 1);
    EXPECT_EQ(user.FixedRoomOrder, -1);
    user.SetFixedRoomOrder(4);
    EXPECT_EQ(user.FixedRoomOrder, 4);
    EXPECT_EQ(DB::GetInt("FixedRoomOrder", -1), 4);
}

}  // namespace
}  // namespace tovanest
