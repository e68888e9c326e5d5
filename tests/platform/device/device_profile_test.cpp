/*
 * Checks how a DeviceProfile turns into JSON and how it comes back from a file. Tests put text
 * into profile.json through write(), hand the path to DeviceProfile::loadFile and look at the
 * optional result, the error text and the captured log. Log capture matters because unknown
 * members do not fail a load; they only leave warnings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class DeviceProfileTest : public ::testing::Test {
protected:
    // Capture and its entries are static state shared by the whole test program, so entries left
    // by an earlier test are dropped before this one looks for warnings.
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        Log::setCapture(false);
        Log::clear();
    }
    std::string write(const std::string& content) {
        std::string path = (m_dir / "profile.json").string();
        // The unnamed stream closes at the end of this statement, so the text is flushed before
        // the path is returned. Binary mode keeps bytes such as a byte-order mark unchanged. A
        // second call in one test replaces the file.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Must stay above m_dir: members are initialised in declaration order, and m_dir takes its
    // value from m_temp.path().
    TempDir m_temp{"profile-test"};
    const fs::path m_dir = m_temp.path();
};

}  // namespace

TEST_F(DeviceProfileTest, WritesEveryFieldInOrderWithEnumsAsNumbers) {
    json::Value doc = json::toValue(DeviceProfile{});
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "screenWidth", "screenHeight", "dpi", "cutoutHeight", "systemLanguage",
                        "deviceUniqueIdentifier", "deviceModel", "buildModel", "buildBrand", "buildProduct", "sdkInt",
                        "processorType", "processorCount", "processorFrequency", "graphicsDeviceName",
                        "systemMemorySize", "operatingSystem", "platform", "isEditor", "isDevelopmentBuild",
                        "supportsRenderTextures", "internetReachability", "culture", "timeZoneOffsetMinutes"}));
    EXPECT_EQ(doc["systemLanguage"], 10);
    EXPECT_EQ(doc["internetReachability"], 2);
    // The decimal point must survive: 420 held as a float is dumped as 420.0, not as the integer
    // 420.
    EXPECT_EQ(json::dumpCompact(doc["dpi"]), "420.0");
}

TEST_F(DeviceProfileTest, AWrittenProfileLoadsBackUnchanged) {
    DeviceProfile phone;
    phone.screenWidth = 1440;
    phone.dpi = 515.5f;
    phone.cutoutHeight = 96.25f;
    phone.systemLanguage = SystemLanguage::ChineseTraditional;
    phone.deviceModel = "Some Phone \"Pro\" ✓";
    phone.isEditor = true;
    phone.internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    phone.culture = "de-DE";
    phone.timeZoneOffsetMinutes = -330;
    std::string error;
    auto loaded = DeviceProfile::loadFile(write(json::toJson(phone)), &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(json::toJson(*loaded), json::toJson(phone));
    // An empty substring matches any entry of the level, so this asks for no warning at all.
    EXPECT_FALSE(Log::contains(LogLevel::Warning, ""));
}

TEST_F(DeviceProfileTest, LoadFileKeepsDefaultsAndRejectsBadFiles) {
    struct Case {
        const char* label;
        std::string content;
        const char* errorPart;  // nullptr: loads
        std::function<void(const DeviceProfile&)> check;
    };
    // 1e20 is valid JSON but outside int's range, and 43 and 3 are numbers the enums do not
    // accept, so these cases test the value checks apart from the parser. For text that does not
    // parse, only the file name is expected in the error.
    const std::vector<Case> cases = {
        {"partial file", R"({"screenWidth":720,"systemLanguage":15})", nullptr,
         [](const DeviceProfile& p) {
             EXPECT_EQ(p.screenWidth, 720);
             EXPECT_EQ(p.systemLanguage, SystemLanguage::German);
             EXPECT_EQ(p.screenHeight, 1920);
             EXPECT_EQ(p.graphicsDeviceName, "Adreno (TM) 640");
         }},
        {"byte-order mark", "\xEF\xBB\xBF{\"sdkInt\":33}", nullptr,
         [](const DeviceProfile& p) { EXPECT_EQ(p.sdkInt, 33); }},
        {"empty object", "{}", nullptr, [](const DeviceProfile& p) { EXPECT_EQ(p.dpi, 420.0f); }},
        {"malformed", R"({"screenWidth":)", "profile.json", nullptr},
        {"empty file", "", "profile.json", nullptr},
        {"not an object", "[1,2]", "not an object", nullptr},
        {"wrong kind", R"({"screenWidth":"720"})", "'screenWidth'", nullptr},
        {"out of range int", R"({"sdkInt":1e20})", "'sdkInt'", nullptr},
        {"zero screen", R"({"screenHeight":0})", "screen size", nullptr},
        {"negative dpi", R"({"dpi":-1})", "dpi", nullptr},
        {"unknown language number", R"({"systemLanguage":43})", "systemLanguage", nullptr},
        {"unknown reachability", R"({"internetReachability":3})", "internetReachability", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        auto loaded = DeviceProfile::loadFile(write(c.content), &error);
        if (c.errorPart == nullptr) {
            // ASSERT leaves the test here on failure, so check never gets an empty optional.
            ASSERT_TRUE(loaded) << error;
            c.check(*loaded);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST_F(DeviceProfileTest, MissingFileAndUnknownMembers) {
    std::string error;
    std::string missing = (m_dir / "absent.json").string();
    EXPECT_FALSE(DeviceProfile::loadFile(missing, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(DeviceProfile::loadFile(missing)) << "the error text is optional";

    // The lower-case w makes screenwidth an unknown name: it is warned about and skipped, and
    // screenWidth stays at its default of 1080 instead of becoming 720.
    auto loaded = DeviceProfile::loadFile(write(R"({"screenwidth":720,"note":"x"})"), &error);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->screenWidth, 1080);
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "'screenwidth'"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "'note'"));
}
