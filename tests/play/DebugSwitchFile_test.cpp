// The developer switches of a run: a developer build takes them from the data folder's
// debug_switch.json when it exists; a release build never reads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "home/DebugSwitch.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

// Runs a table of cases, each on its own TestHost: the build flag and the optional file are set up
// first, then LoadDeveloperFile is called directly and both switches are compared with the row.
TEST(DebugSwitchFile, ADeveloperBuildReadsTheFileAndAReleaseBuildNever) {
    struct Case {
        const char* name;
        bool developer;
        const char* file;  // nullptr: no file
        bool autoPass;
        bool autoTest;
    };
    // A key the file leaves out stays false, as AutoTest does in the second row, and text that
    // does not parse leaves both switches false.
    const Case cases[] = {
        {"developer build with the file", true, R"({"AutoPass":true,"AutoTest":true})", true, true},
        {"developer build, one switch", true, R"({"AutoPass":true})", true, false},
        {"developer build without a file", true, nullptr, false, false},
        {"release build with the file", false, R"({"AutoPass":true,"AutoTest":true})", false, false},
        {"developer build with a broken file", true, "{AutoPass", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TestHost host;
        platform::Log::setCapture(true);
        host.runtime().device().isDevelopmentBuild = c.developer;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadDeveloperFile opens it.
        if (c.file != nullptr) std::ofstream(std::filesystem::path(host.dataDir()) / DebugSwitch::FileName) << c.file;
        // AutoPass is static and outlives the host: without this reset, the true from the second
        // row would still stand in the third, which expects false.
        DebugSwitch::AutoPass = false;
        DebugSwitch::Instance.reset();
        platform::SceneObject& object = host.runtime().scene().createObject("App");
        DebugSwitch& debug = object.addComponent<DebugSwitch>();
        debug.LoadDeveloperFile();
        EXPECT_EQ(DebugSwitch::AutoPass, c.autoPass);
        EXPECT_EQ(debug.AutoTest, c.autoTest);
        // Cleared again while the host still lives, so the last row leaves no switch set for later
        // tests in the process.
        DebugSwitch::AutoPass = false;
        DebugSwitch::Instance.reset();
        platform::Log::clear();
        platform::Log::setCapture(false);
    }
}

}  // namespace
}  // namespace tovanest
