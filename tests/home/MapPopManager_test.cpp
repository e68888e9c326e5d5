#include "home/MapPopManager.h"

#include <gtest/gtest.h>

#include "framework/DB.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"

namespace tovanest {
namespace {

TEST(MapPopManager, AWindowsReportIsRecordedOncePerDay) {
    platform::TestHost host;
    EXPECT_FALSE(MapPopManager::LogEventToday("UISettingSail"));
    EXPECT_TRUE(MapPopManager::LogEventToday("UISettingSail"));
    EXPECT_FALSE(MapPopManager::LogEventToday("UIOther")) << "each window has its own record";
    host.runtime().clocks().advance(platform::TimeSpan::fromDays(1));
    EXPECT_FALSE(MapPopManager::LogEventToday("UISettingSail"));
    EXPECT_TRUE(MapPopManager::LogEventToday("UISettingSail"));
    EXPECT_EQ(DB::GetInt("UISettingSailLogEventToday", 0), platform::DateTime::now().dayOfYear());
}

}  // namespace
}  // namespace tovanest
