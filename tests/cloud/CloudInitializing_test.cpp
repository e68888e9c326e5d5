// The settings component: where its values come from in each kind of build, the base URL it
// chooses, the developer file, and the stored token.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "cloud/CloudInitializing.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TempDir.h"

namespace tovanest {
namespace {

// Runs the settings component inside a real runtime with a temporary data folder, so it reads its
// files and picks its values on the same path as in the game.
class CloudInitializingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setCapture(true);
        platform::Log::clear();
        // A static flag that outlasts a test, so it is set here and the log checks do not depend
        // on what ran before.
        GameDebug::CloseLog = false;
    }
    void TearDown() override { m_runtime.reset(); }

    // Starts a runtime (a developer build or not) whose data folder holds `developerFile` when it
    // is not empty, with the settings component in its scene, and runs its first frame.
    CloudInitializing& Start(bool developerBuild, const std::string& developerFile = {}) {
        const std::string dir = m_dir.path().string();
        // The stream is a temporary and is closed at the end of the statement, so the file is
        // complete before the runtime starts. The device profile below is written in the same way.
        if (!developerFile.empty()) std::ofstream(dir + "/" + CloudInitializing::DeveloperFileName) << developerFile;
        platform::RuntimeOptions options;
        options.dataDir = dir;
        if (developerBuild) {
            // What makes a developer build here is the device profile with isDevelopmentBuild set
            // to true; without the option the runtime counts as a release build.
            options.deviceProfile = dir + "/device.json";
            std::ofstream(options.deviceProfile) << R"({"isDevelopmentBuild": true})";
        }
        m_runtime = std::make_unique<platform::Runtime>(options);
        m_runtime->startup();
        auto& settings = m_runtime->scene().createObject("App").addComponent<CloudInitializing>();
        m_runtime->step(1.0f / 60.0f);
        // The component belongs to the scene of m_runtime, so the reference is valid only until
        // the runtime is reset or Start is called again.
        return settings;
    }

    platform::TempDir m_dir;
    std::unique_ptr<platform::Runtime> m_runtime;
};

TEST_F(CloudInitializingTest, ABuildWithoutBackendSettingsTalksToNone) {
    CloudInitializing& settings = Start(false);
    EXPECT_EQ(CloudInitializing::Instance.get(), &settings);
    EXPECT_EQ(settings.ServerType, CloudServerType::None);
    EXPECT_EQ(settings.Url, "");
    EXPECT_GT(settings.RequestTimeout, 0.0);
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Info, "<Cloud>")) << "no backend is no fault";
}

TEST_F(CloudInitializingTest, TheDeveloperFileCountsInADeveloperBuildOnly) {
    // ServerType 2 selects Quillora. The Url is written with a closing slash and expected without
    // it, so the component trims it before use.
    const std::string file =
        R"({"ServerType":2,"Url":"http://127.0.0.1:9/quillora/","AppID":"local-app","RequestTimeout":5})";
    struct Case {
        bool developerBuild;
        CloudServerType kind;
        const char* url;
        const char* app;
    };
    // The same file lies in the data folder in both rounds, so only the kind of build decides
    // whether its values count.
    for (const Case& c : {Case{false, CloudServerType::None, "", ""},
                          Case{true, CloudServerType::Quillora, "http://127.0.0.1:9/quillora", "local-app"}}) {
        SCOPED_TRACE(c.developerBuild);
        CloudInitializing& settings = Start(c.developerBuild, file);
        EXPECT_EQ(settings.ServerType, c.kind);
        EXPECT_EQ(settings.Url, c.url);
        EXPECT_EQ(settings.AppID, c.app);
        if (c.developerBuild) {
            EXPECT_EQ(settings.RequestTimeout, 5.0);
            EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "backend Quillora at http://127.0.0.1:9/quillora"));
        }
        // Ends the first runtime before Start builds the next. The assignment in Start creates the
        // new object before it destroys the old one, so two runtimes would otherwise exist at the
        // same time.
        m_runtime.reset();
    }
}

TEST_F(CloudInitializingTest, ABrokenDeveloperFileIsLoggedAndChangesNothing) {
    // The text breaks off after the comma, so it cannot be parsed. Start-up must go on with the
    // values it had, and the server type stays None.
    CloudInitializing& settings = Start(true, R"({"ServerType":"two",)");
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "cloud_settings.json cannot be read"));
    EXPECT_EQ(settings.ServerType, CloudServerType::None);
}

TEST_F(CloudInitializingTest, AReleaseBuildTakesOnlyHttpsBaseUrls) {
    for (bool developerBuild : {false, true}) {
        SCOPED_TRACE(developerBuild);
        CloudInitializing& settings = Start(developerBuild);
        // The site is given as "US" while the lists below write it as "us"; the lookup is expected
        // to find the address all the same.
        settings.Site = "US";
        settings.Urls.Kii = CloudServerUrls::ParseList("us=https://kii.example.test");
        settings.Urls.Quillora = CloudServerUrls::ParseList("us=http://quillora.example.test");
        EXPECT_EQ(settings.GetUrlByServerType(CloudServerType::Kii), "https://kii.example.test");
        // A release build answers an http address with an empty text, the same as for the kind
        // None. A caller sees no difference between the two; only the log tells that an address
        // was turned down.
        EXPECT_EQ(settings.GetUrlByServerType(CloudServerType::Quillora),
                  developerBuild ? "http://quillora.example.test" : "");
        EXPECT_EQ(settings.GetUrlByServerType(CloudServerType::None), "");
        // One comparison serves both rounds: the error must be in the log of the release build and
        // must be missing in the developer build.
        EXPECT_EQ(platform::Log::contains(platform::LogLevel::Error, "is not https"), !developerBuild);
        m_runtime.reset();
        // The captured log outlives the runtime, so the error of the release round would still be
        // found in the developer round and fail it.
        platform::Log::clear();
    }
}

TEST_F(CloudInitializingTest, DetectTokenReadsTheStoredToken) {
    CloudInitializing& settings = Start(false);
    // With nothing stored the token is empty. Each call reads the preferences again, so a token
    // stored after start-up is picked up by the next call.
    settings.DetectToken();
    EXPECT_EQ(settings.Token, "");
    DB::SetString(CloudInitializing::TokenKey, "stored-token");
    settings.DetectToken();
    EXPECT_EQ(settings.Token, "stored-token");
}

}  // namespace
}  // namespace tovanest
