// The game's start scene, started as the app starts it and then left alone: its frames make no
// heap allocation, neither in the platform's frame driver, behaviour lists, camera sort and
// canvas walk nor in the game's own frame loop. The one exception is the placeholder heartbeat,
// whose log line every 60 frames is new work. This executable counts every global operator new
// (tests/support/AllocationCounter.cpp).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/PlatformTypes.h"
#include "app/StartFixture.h"
#include "app/StartHeartbeat.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "tests/support/AllocationCounter.h"

namespace tovanest {
namespace {

using testsupport::AllocationCounter;

// The app's start (app/main.cpp) on a test host: the packed game content, the start scene and
// the services a running game has. The connectivity pings get answers, so the game knows it is
// online and pings again only minutes later.
class StartSceneIdleFrames : public ::testing::Test {
protected:
    static platform::TestHostOptions startOptions() {
        registerPlatformTypes();
        StartHeartbeat::registerType();
        StartFixture::registerType();
        registerGameTypes();
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        options.startScene = "start";
        return options;
    }

    StartSceneIdleFrames() : host(startOptions()) {
        startPlatformServices(host.runtime());
        platform::Web::scripted().on("GET", "*", platform::ScriptedAnswer::respond(200), platform::RuleUse::Repeat);
    }

    platform::TestHost host;
};

TEST_F(StartSceneIdleFrames, AllocateOnlyForTheHeartbeat) {
    host.step(120);  // the game starts: bundles, settings, windows, the login day, the pings
    ASSERT_EQ(platform::Prefs::getInt("TotalLoginCount"), 1) << "the start screen loaded and counted the login day";
    ASSERT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
    ASSERT_EQ(platform::Log::count(platform::LogLevel::Warning, "No scripted answer"), 0u) << "the pings were answered";

    struct Frame {
        int64_t number;
        int64_t allocations;
    };
    std::vector<Frame> allocating;
    allocating.reserve(64);
    for (int i = 0; i < 600; ++i) {
        int64_t count = 0;
        {
            AllocationCounter counter;
            host.step();
            count = counter.count();
        }
        if (count != 0) allocating.push_back({platform::Time::frameCount(), count});
    }

    std::string unexpected;  // the first few
    int heartbeats = 0, idle = 0;
    for (const Frame& f : allocating) {
        if (f.number % StartHeartbeat::kInterval == 0) {
            ++heartbeats;
            continue;
        }
        if (++idle <= 5) unexpected += " frame " + std::to_string(f.number) + ": " + std::to_string(f.allocations) + ";";
    }
    EXPECT_EQ(idle, 0) << "idle frames allocated:" << unexpected;
    EXPECT_EQ(heartbeats, 600 / StartHeartbeat::kInterval) << "each heartbeat logs a line";
}

}  // namespace
}  // namespace tovanest
