// The test host every runtime-level test builds on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// The counts add up: 2 explicit steps, then 0.5 seconds at 1/60 make 30 more for 32. pumpUntil
// stops at 40 as soon as its condition holds, and the last call gives up after its limit of 5
// frames, at 45.
TEST(TestHostDriver, StepsAdvancesAndPumpsFramesExplicitly) {
    TestHost host;
    EXPECT_EQ(Clock::utcNow().ticks(), DateTime(2024, 1, 1).ticks()) << "a fixed start keeps tests deterministic";
    host.step(2, 0.1f);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_NEAR(Time::timeAsDouble(), 0.2, 1e-6);
    host.advance(0.5);
    EXPECT_EQ(Time::frameCount(), 32);
    EXPECT_TRUE(host.pumpUntil([] { return Time::frameCount() >= 40; }, 100));
    EXPECT_EQ(Time::frameCount(), 40);
    EXPECT_FALSE(host.pumpUntil([] { return false; }, 5));
    EXPECT_EQ(Time::frameCount(), 45);
}

TEST(TestHostDriver, RestartIsANewRuntimeOnTheSameDataFolder) {
    // Declared outside the block so that the path can still be checked once the host is gone.
    std::string dir;
    {
        TestHost host;
        dir = host.dataDir();
        Prefs::setInt("coins", 12);
        // Moves the runtime off its initial state, so the frame count of 0 after the restart is a
        // real reset.
        host.step(60);
        const int64_t utcBefore = Clock::utcNow().ticks();
        host.restart();
        EXPECT_NE(&host.runtime(), nullptr);
        EXPECT_EQ(Runtime::tryCurrent(), &host.runtime());
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(host.dataDir(), dir);
        // The value was set through the old runtime, so it must have reached the data folder
        // before the new one opened it.
        EXPECT_EQ(Prefs::getInt("coins", 0), 12);
        EXPECT_EQ(Clock::utcNow().ticks(), utcBefore) << "the wall clock does not jump back on restart";
    }
    EXPECT_FALSE(std::filesystem::exists(dir)) << "the temporary data folder is removed";
}

}  // namespace
}  // namespace platform
