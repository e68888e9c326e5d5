// The developer switches beyond the two that level play reads: a developer build takes every one
// of them from the data folder's debug_switch.json (a switch the file leaves out is off), and the
// two fixed answers hold whatever the record says.
#include "home/DebugSwitch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

// AutoPass, PanelPresses and Instance are static, so they outlive the host of a single test. The
// fixture resets them around each test so that switches read by one do not leak into the next.
class DebugSwitchTest : public ::testing::Test {
protected:
    DebugSwitchTest() {
        platform::Log::setCapture(true);
        DebugSwitch::AutoPass = false;
        DebugSwitch::Instance.reset();
    }
    ~DebugSwitchTest() override {
        DebugSwitch::AutoPass = false;
        DebugSwitch::PanelPresses.clear();
        // Members are destroyed after this body, so Instance is dropped while the host and its
        // scene still exist.
        DebugSwitch::Instance.reset();
        platform::Log::clear();
        platform::Log::setCapture(false);
    }
    // Both device flags and the file have to be in place before LoadDeveloperFile runs, since it
    // decides there and then what to take.
    DebugSwitch& Read(const char* file, bool developer) {
        host.runtime().device().isDevelopmentBuild = developer;
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        // The temporary stream closes at the end of this statement, which flushes the text to disk
        // before it is loaded.
        std::ofstream(std::filesystem::path(host.dataDir()) / DebugSwitch::FileName) << file;
        DebugSwitch& debug = host.runtime().scene().createObject("App").addComponent<DebugSwitch>();
        debug.LoadDeveloperFile();
        return debug;
    }

    platform::TestHost host;
};

TEST_F(DebugSwitchTest, ADeveloperBuildReadsEverySwitchOfTheFile) {
    const DebugSwitch& debug = Read(R"({"debugLT":3,"CloseLog":true,"PiggyUserB":true,"IsDebugDouble":true,
                                        "OpenEndless":2,"ShowThinkAnalyticsLog":true,
                                        "PanelPresses":["ButtonLevelTreasure","ButtonVolatileGift"]})",
                                    true);
    EXPECT_EQ(debug.debugLT, 3);
    EXPECT_TRUE(debug.CloseLog);
    EXPECT_TRUE(debug.PiggyUserB);
    EXPECT_TRUE(debug.IsDebugDouble);
    EXPECT_EQ(debug.OpenEndless, 2);
    EXPECT_TRUE(debug.ShowThinkAnalyticsLog);
    EXPECT_EQ(DebugSwitch::PanelPresses, (std::vector<std::string>{"ButtonLevelTreasure", "ButtonVolatileGift"}));
    EXPECT_FALSE(DebugSwitch::AutoPass) << "left out: off";
    EXPECT_FALSE(debug.AutoTest);
}

// Read leaves isEditor true here as well, so it is isDevelopmentBuild alone that keeps the file's
// values out.
TEST_F(DebugSwitchTest, AReleaseBuildReadsNoneOfThem) {
    const DebugSwitch& debug = Read(R"({"debugLT":3,"OpenEndless":2,"IsDebugDouble":true,"AutoPass":true})", false);
    EXPECT_EQ(debug.debugLT, 0);
    EXPECT_EQ(debug.OpenEndless, 0);
    EXPECT_FALSE(debug.IsDebugDouble);
    EXPECT_FALSE(DebugSwitch::AutoPass);
}

// The text stops after a comma, with no closing brace. The value 3 stands before the break, yet
// debugLT stays 0: a file that fails to parse is not applied in part.
TEST_F(DebugSwitchTest, ABrokenFileIsLoggedAndChangesNothing) {
    const DebugSwitch& debug = Read(R"({"debugLT":3,)", true);
    EXPECT_EQ(debug.debugLT, 0);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "cannot be read"));
}

// No file is loaded here. The field is switched off by hand, and the static InitFaceBook still
// answers true.
TEST_F(DebugSwitchTest, TheSocialKitAlwaysStarts) {
    DebugSwitch& debug = host.runtime().scene().createObject("App").addComponent<DebugSwitch>();
    debug.initFacebook = false;
    EXPECT_TRUE(DebugSwitch::InitFaceBook());
}

}  // namespace
}  // namespace tovanest
