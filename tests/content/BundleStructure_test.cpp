// The bundle layout, bundle-name safety and the shape of the server's upgrade configuration.
#include "content/BundleStructure.h"

#include <gtest/gtest.h>

#include "content/BundleUpgradeConfig.h"
#include "platform/prefs/Prefs.h"
#include "tests/content/ContentTestSupport.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;
using platform::Prefs;

// Each row differs from a good name by one thing. A dot inside a segment passes (stage.v2-b), but
// a segment made of one or two dots is refused, and so are empty segments, backslashes, spaces,
// query marks and percent signs.
TEST(BundleStructureTest, SafeBundleNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"ui/ui_hud", true},       {"room/room12", true},   {"datas/stage.v2-b", true}, {"Android", true},
        {"", false},               {"/ui/ui_hud", false},   {"ui/ui_hud/", false},      {"ui//hud", false},
        {"../secret", false},      {"ui/../../x", false},   {"./ui", false},            {"ui\\hud", false},
        {"ui/hud?x=1", false},     {"ui/h ud", false},      {"http://evil/x", false},   {"ui/%2e%2e", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BundleStructure::IsSafeBundleName(c.name), c.safe) << c.name;
}

TEST(BundleStructureTest, ParsingAcceptsLayoutsAndDropsUnsafeEntries) {
    // The three raw strings join into one JSON text. The key is spelled Bunldes in the format
    // itself, so correcting the spelling here would make the text unreadable to Parse.
    auto layout = BundleStructure::Parse(
        R"({"Bunldes":[{"name":"ui/a","fileSize":12,"atlas":[{"name":"main"},{"name":"main_low"}],"local":true},)"
        R"({"name":"../evil","fileSize":1,"atlas":[],"local":false},)"
        R"({"name":"ui/a","fileSize":99,"atlas":[],"local":false}],"Version":7})");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Version, 7);
    // Three entries go in and two stay: the one named ../evil is dropped, while the second ui/a
    // remains in the list and is merely passed over by GetBundle.
    ASSERT_EQ(layout->Bunldes.size(), 2u);
    const BundleStructure::Bundle* a = layout->GetBundle("ui/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->fileSize, 12u) << "a bundle listed twice: the first entry is used";
    EXPECT_TRUE(a->local);
    EXPECT_TRUE(a->HasAtlas("main_low"));
    EXPECT_EQ(layout->GetBundle("../evil"), nullptr);

    // In turn: no text, an array at the top, a missing bundle list, a bundle list that is an
    // object, and no JSON. Each must give an empty result and also fill in the error text.
    for (const char* broken : {"", "[]", "{\"Version\":1}", "{\"Bunldes\":{}}", "not json"}) {
        std::string error;
        EXPECT_FALSE(BundleStructure::Parse(broken, &error)) << broken;
        EXPECT_FALSE(error.empty()) << broken;
    }
}

TEST(BundleStructureTest, AStoredLayoutWinsForTheWholeStart) {
    testing::ContentHost host;
    // The parsed layout is shared by the whole process, so one left by an earlier test has to go
    // before the first read here.
    BundleStructure::ResetInstance();
    EXPECT_EQ(BundleStructure::Instance().Version, 3) << "the built-in layout";
    EXPECT_EQ(BundleStructure::Instance().Bunldes.size(), 4u);

    BundleStructure::SetUpgradedBundleStructure(R"({"Bunldes":[{"name":"ui/new","fileSize":5,"atlas":[],"local":false}],"Version":8})");
    EXPECT_EQ(BundleStructure::Instance().Version, 3) << "read once per start";
    BundleStructure::ResetInstance();
    EXPECT_EQ(BundleStructure::Instance().Version, 8);
    EXPECT_NE(BundleStructure::Instance().GetBundle("ui/new"), nullptr);

    // A stored text that is no layout falls back to the built-in one.
    BundleStructure::SetUpgradedBundleStructure("{broken");
    // Storing a text does not parse it. The broken one is met, and its error logged, at the first
    // Instance call after this reset.
    BundleStructure::ResetInstance();
    EXPECT_EQ(BundleStructure::Instance().Version, 3);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "UpgradedBundleStructure is not a bundle layout"));

    EXPECT_FALSE(BundleStructure::NeedClearLocalBundleVersion());
    BundleStructure::SetNeedClearLocalBundleVersion(true);
    EXPECT_EQ(Prefs::getInt("NeedClearLocalBundleVersion", 0), 1);
    // Setting false removes the key instead of storing 0, which is why the next check asks for the
    // key and not its value.
    BundleStructure::SetNeedClearLocalBundleVersion(false);
    EXPECT_FALSE(Prefs::hasKey("NeedClearLocalBundleVersion"));
}

TEST(BundleUpgradeConfigTest, TheConfigurationMustStandOnOneLine) {
    struct Case {
        const char* text;
        bool shape;
    };
    // Blanks before the text and line breaks after it are allowed, but a break between the
    // brackets is not. The last bracket must also pair with the first, so an object closed by ]
    // fails.
    const Case cases[] = {
        {R"({"upgradeVersion":1})", true},
        {"  \t{\"a\":1}\n\n", true},
        {"[1,2]", true},
        {"{\n\"upgradeVersion\":1}", false},
        {"{\"a\":1}\r\n{\"b\":2}", false},
        {"{\"a\":\"x\xE2\x80\xA8y\"}", false},
        {"x{\"a\":1}", false},
        {"{\"a\":1", false},
        {"{\"a\":1]", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BundleUpgradeConfig::HasOneLineShape(c.text), c.shape) << c.text;
    // A long one-line text is judged without trouble.
    EXPECT_TRUE(BundleUpgradeConfig::HasOneLineShape("{\"a\":\"" + std::string(200000, 'x') + "\"}"));
}

TEST(BundleUpgradeConfigTest, ParsingReadsEveryKey) {
    // Every number differs from the others, so two keys read into each other's fields would show
    // up below.
    auto config = BundleUpgradeConfig::Parse(
        R"({"upgradeVersion":5,"minVersion":100,"maxVersion":200,"upgradeBundles":["a","b"],"forceBundles":["c"],"upgradeBundleStructureVersion":2})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->upgradeVersion, 5);
    EXPECT_EQ(config->minVersion, 100);
    EXPECT_EQ(config->maxVersion, 200);
    EXPECT_EQ(config->upgradeBundles, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(config->forceBundles, std::vector<std::string>{"c"});
    EXPECT_EQ(config->upgradeBundleStructureVersion, 2);
    EXPECT_TRUE(BundleUpgradeConfig::Parse("{}")) << "absent keys keep their defaults";
    // The fourth text holds 4294967296, which is 2^32. Cut to 32 bits it would become 0, so the
    // number has to be refused, not narrowed. The others have a wrong type at the top, in a field
    // or in a list, or are not closed.
    for (const char* bad : {"[1]", "{\"upgradeVersion\":\"5\"}", "{\"upgradeBundles\":[1]}", "{\"maxVersion\":4294967296}", "{"})
        EXPECT_FALSE(BundleUpgradeConfig::Parse(bad)) << bad;
}

}  // namespace
}  // namespace tovanest
