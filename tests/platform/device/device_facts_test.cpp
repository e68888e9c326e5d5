/*
 * Checks the static facades Screen, SystemInfo and Application against the device profile they
 * read from. With no profile installed they answer from a built-in default phone; after install()
 * they read the given profile live. The installed profile and the target frame rate are
 * process-wide state, so the fixture resets both after each test, and the test of the defaults
 * depends on that.
 */
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"

using namespace platform;

namespace {

class DeviceFactsTest : public ::testing::Test {
protected:
    // Runs after each test, even a failed one. The tests install profiles that are local
    // variables, so the global pointer to them has to be cleared here; null brings back the
    // default profile.
    void TearDown() override {
        DeviceProfile::install(nullptr);
        // 30 is the default that the first test expects, so the two values must change together.
        Application::setTargetFrameRate(30);
    }
};

}  // namespace

TEST_F(DeviceFactsTest, DefaultsDescribeTheReferencePhone) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::dpi(), 420.0f);
    EXPECT_EQ(Screen::cutoutHeight(), 0.0f);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    // The numeric values are pinned as well as the names, so inserting or reordering enumerators
    // makes this fail.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_EQ(SystemInfo::sdkInt(), 30);
    EXPECT_EQ(SystemInfo::processorCount(), 8);
    EXPECT_EQ(SystemInfo::processorFrequency(), 2400);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Adreno (TM) 640");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 5632);
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 11 / API-30");
    EXPECT_FALSE(SystemInfo::deviceUniqueIdentifier().empty());
    EXPECT_TRUE(SystemInfo::supportsRenderTextures());
    EXPECT_EQ(Application::platform(), "Android");
    EXPECT_FALSE(Application::isEditor());
    EXPECT_FALSE(Application::isDevelopmentBuild());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork), 2);
    EXPECT_EQ(DeviceProfile::current().culture, "invariant");
    EXPECT_EQ(DeviceProfile::current().timeZoneOffsetMinutes, 0);
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST_F(DeviceFactsTest, FacadesFollowTheCurrentProfileAtRunTime) {
    DeviceProfile phone;
    // The profile is installed by address and not copied: the fields changed after this call must
    // show through the facades without installing it again.
    DeviceProfile::install(&phone);
    EXPECT_EQ(&DeviceProfile::current(), &phone);

    phone.screenWidth = 720;
    phone.screenHeight = 1600;
    phone.cutoutHeight = 88.0f;
    phone.systemLanguage = SystemLanguage::German;
    phone.graphicsDeviceName = "Mali-G72";
    phone.buildBrand = "someco";
    phone.internetReachability = NetworkReachability::NotReachable;
    phone.isDevelopmentBuild = true;
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1600);
    EXPECT_EQ(Screen::cutoutHeight(), 88.0f);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Mali-G72");
    EXPECT_EQ(SystemInfo::buildBrand(), "someco");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(Application::isDevelopmentBuild());

    // Removing the profile takes effect at once, and none of the changed values may linger in the
    // facades.
    DeviceProfile::install(nullptr);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DeviceFactsTest, TargetFrameRateIsSettable) {
    Application::setTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    DeviceProfile other;
    // Switching to another profile must leave the rate at 60, since it is kept outside the
    // profile.
    DeviceProfile::install(&other);
    EXPECT_EQ(Application::targetFrameRate(), 60) << "the frame rate belongs to the app, not the device";
}
