// Loading the packed fixture bundles from files on a test runtime.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/bundles/Bundles.h"
#include "platform/bundles/ImageAsset.h"
#include "platform/bundles/TextAsset.h"
#include "platform/bundles/BytesAsset.h"
#include "platform/device/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"
#include "tests/platform/bundles/FixtureContent.h"
#include "tests/platform/json/DeepJson.h"

namespace platform {
namespace {

// A plain record read from a data entry.
struct SampleSettings {
    // The defaults of maxHeart and title differ from the 7 and "Fixture" that the test expects, so
    // a record that was never filled cannot pass. untouched has no member in the entry and shows
    // that a missing one leaves the default alone.
    int maxHeart = 5;
    std::string title = "none";
    int untouched = 42;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(maxHeart), PJ_FIELD(title), PJ_FIELD(untouched)};
};

// A record that is an asset itself, so it is found by its own type.
struct SampleSettingsAsset : DataAsset {
    int maxHeart = 0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(maxHeart)};
};

// The fixture templates hold an asset reference in this component.
struct AssetHolder : Component {
    // A handle rather than a plain pointer: once the bundle that owns the asset is unloaded with
    // true, it compares equal to nullptr without anyone writing to it.
    Ref<Object> icon;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(icon)};
};

class BundleLoadTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because the component type has to be
    // registered before any fixture template that holds it is loaded.
    static void SetUpTestSuite() { ComponentRegistry::registerComponent<AssetHolder>("AssetHolder"); }

    // Starts a load and steps the host a single frame, which has to be enough to finish it. A
    // failed load also ends as done, so the result may be null and each caller checks it.
    Ref<Bundle> load(const std::string& path) {
        auto op = Bundles::loadFromFileAsync(path);
        m_host.step();
        EXPECT_TRUE(op->isDone());
        return op->bundle();
    }

    // gtest builds a new fixture object for every test, so each one starts with its own host.
    TestHost m_host{fixtureOptions()};
};

TEST_F(BundleLoadTest, LoadCompletesInTheNextFrameWithProgress) {
    auto op = Bundles::loadFromFileAsync(kFixturePackaged + "ui/ui_hud");
    bool called = false;
    // Registered before the frame step, because the load finishes inside that step. The lambda
    // writes to the local through a reference, so the flag must outlive the operation's
    // completion.
    op->onCompleted([&](AsyncOperation&) { called = true; });
    // Nothing may complete inside the call itself: until a frame passes, the operation reports
    // zero progress and no bundle.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_EQ(op->bundle(), nullptr);
    m_host.step();
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(op->doneFrame(), m_host.runtime().frameCount());
    ASSERT_NE(op->bundle(), nullptr);
    EXPECT_EQ(op->bundle()->name(), "ui/ui_hud");
    const auto paths = op->bundle()->allAssetPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "ui/hud/sprites/icon_coin.png"), paths.end());
    EXPECT_EQ(Bundles::findLoaded("ui/ui_hud"), op->bundle());
}

TEST_F(BundleLoadTest, AssetsByNameOrPathAreTheSameObject) {
    Ref<Bundle> hud = load(kFixturePackaged + "ui/ui_hud");
    ASSERT_NE(hud, nullptr);
    // The upper-case name without folder or extension must find the same entry as the full path
    // below, so short names match regardless of case.
    Ref<ImageAsset> byName = hud->loadAsset<ImageAsset>("ICON_COIN");
    Ref<ImageAsset> byPath = hud->loadAsset<ImageAsset>("ui/hud/sprites/icon_coin.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(byName->instanceId(), byPath->instanceId());
    EXPECT_EQ(hud->loadAsset<TextAsset>("icon_coin"), nullptr);  // wrong type

    // The sprite's pixels come out of its atlas page unchanged.
    ASSERT_EQ(byName->width(), 8);
    ASSERT_EQ(byName->height(), 8);
    // The first four bytes are the red, green, blue and alpha of the first pixel.
    EXPECT_EQ(std::vector<uint8_t>(byName->image().rgba.begin(), byName->image().rgba.begin() + 4),
              (std::vector<uint8_t>{255, 200, 0, 255}));
    Ref<ImageAsset> frame = hud->loadAsset<ImageAsset>("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->image().rgba[3], 255);                 // corner: opaque border
    // Row 1, column 1 of an image 4 pixels wide: pixel 1 * 4 + 1 = 5, starting at byte 20, with
    // its alpha at byte 23.
    EXPECT_EQ(frame->image().rgba[(1 * 4 + 1) * 4 + 3], 0);  // inside: transparent

    Ref<TextAsset> labels = hud->loadAsset<TextAsset>("Labels");
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->text(), "Coins\nGems\n");
}

TEST_F(BundleLoadTest, DataEntriesReadRegisteredRecords) {
    // The string links the record type to the type name stored with the entry, and it must be
    // registered before the entry is loaded.
    Bundles::registerDataType<SampleSettings>("SampleSettings");
    Ref<Bundle> datas = load(kFixturePackaged + "datas/gamedatas");
    ASSERT_NE(datas, nullptr);
    Ref<DataAsset> data = datas->loadAsset<DataAsset>("AppData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typeName(), "SampleSettings");
    const SampleSettings* settings = data->value<SampleSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->maxHeart, 7);
    EXPECT_EQ(settings->title, "Fixture");
    EXPECT_EQ(settings->untouched, 42);  // missing member keeps its default
    // Asking for a type other than the stored one gives null instead of a reinterpreted record.
    EXPECT_EQ(data->value<int>(), nullptr);

    Ref<BytesAsset> blob = datas->loadAsset<BytesAsset>("blob");
    ASSERT_NE(blob, nullptr);
    // The literal is split because "b" is a hex digit and would otherwise be read as part of \x02.
    // The length is given since the first byte is zero and would end a C string: 3 bytes, 6
    // letters and 1 byte make 10.
    EXPECT_EQ(blob->bytes(), std::string("\x00\x01\x02" "binary\xff", 10));
    // Frees the bundle name, since loading the same name again below would otherwise be refused as
    // already loaded.
    datas->unload(true);

    // The same entry read as a record type that is an asset itself.
    Bundles::registerDataType<SampleSettingsAsset>("SampleSettings");
    datas = load(kFixturePackaged + "datas/gamedatas");
    Ref<SampleSettingsAsset> typed = datas->loadAsset<SampleSettingsAsset>("appdata");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->maxHeart, 7);
    // When the record is itself the asset, value() hands back that same object, not a separate
    // record held inside it.
    EXPECT_EQ(typed->value<SampleSettingsAsset>(), typed.get());
    datas->unload(true);
    // Binds the name to the plain record again, so the asset type does not stay registered under
    // it after this test.
    Bundles::registerDataType<SampleSettings>("SampleSettings");
}

TEST_F(BundleLoadTest, UnloadTrueTurnsHandlesToNoneUnloadFalseKeepsObjects) {
    Ref<Bundle> hud = load(kFixturePackaged + "ui/ui_hud");
    ASSERT_NE(hud, nullptr);
    Ref<ImageAsset> coin = hud->loadAsset<ImageAsset>("icon_coin");
    // The id is copied out now because the handle reads as null after the unload, and the
    // comparison with the second load still needs it.
    const int32_t firstId = coin->instanceId();
    // With true the loaded assets go along with the bundle. Neither local handle is reassigned,
    // yet both must compare equal to nullptr afterwards.
    hud->unload(true);
    EXPECT_EQ(coin, nullptr);
    EXPECT_EQ(hud, nullptr);
    EXPECT_EQ(Bundles::findLoaded("ui/ui_hud"), nullptr);

    // The name is free again; the new load makes new objects.
    hud = load(kFixturePackaged + "ui/ui_hud");
    ASSERT_NE(hud, nullptr);
    coin = hud->loadAsset<ImageAsset>("icon_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->instanceId(), firstId);
    // With false only the bundle goes; the image stays usable through the handle that was taken
    // before.
    hud->unload(false);
    EXPECT_EQ(hud, nullptr);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width(), 8);
    // Two more frames pass to show that the kept image is not destroyed later by a deferred
    // cleanup.
    m_host.step(2);
    EXPECT_NE(coin, nullptr);
}

TEST_F(BundleLoadTest, BadFilesAndDuplicateNamesGiveNone) {
    const std::string notABundle = m_host.dataDir() + "/not-a-bundle";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(notABundle) << "hello";
    const std::string folder = m_host.dataDir() + "/a-folder";
    std::filesystem::create_directories(folder + "/inside");
    const std::string empty = m_host.dataDir() + "/empty";
    // Braces matter here: with parentheses the statement would declare a variable called empty
    // instead of creating the file.
    std::ofstream{empty};
    const std::string cutShort = m_host.dataDir() + "/cut-short";
    {
        std::ifstream in(kFixturePackaged + "ui/ui_hud", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Dropping just the last byte leaves the start of the file intact, so the loader has to
        // notice the missing end.
        std::ofstream(cutShort, std::ios::binary) << bytes.substr(0, bytes.size() - 1);
    }
    struct Case {
        std::string path;
        // Null marks the row whose load must succeed; otherwise this is the start or the whole of
        // the expected error.
        const char* logged;
    };
    // The order of the last two rows matters: the packaged ui_hud has to be loaded first, so that
    // the server copy with the same name is refused.
    const Case cases[] = {
        {kFixturePackaged + "does/not/exist", "Failed to read bundle file: "},
        {notABundle, "Failed to read bundle file: "},
        {folder, "Failed to read bundle file: "},
        {empty, "Failed to read bundle file: "},
        {cutShort, "Failed to read bundle file: "},
        {kFixturePackaged + "ui/ui_hud", nullptr},
        {kFixtureServer + "ui/ui_hud", "Bundle 'ui/ui_hud' is already loaded"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so an error logged by an earlier row cannot satisfy the check of a
        // later one.
        Log::clear();
        // The handle ends with each pass, but that does not unload the bundle: the last row relies
        // on ui_hud still being loaded.
        Ref<Bundle> bundle = load(c.path);
        if (!c.logged) {
            EXPECT_NE(bundle, nullptr) << c.path;
            continue;
        }
        EXPECT_EQ(bundle, nullptr) << c.path;
        // rfind with position 0 tests for a prefix. Messages starting with "Failed" get the path
        // appended, while the duplicate-name message is already complete.
        const std::string expected = c.logged + (std::string(c.logged).rfind("Failed", 0) == 0 ? c.path : "");
        EXPECT_TRUE(Log::contains(LogLevel::Error, expected)) << expected;
    }
}

TEST_F(BundleLoadTest, TemplatesResolveAssetsInTheirBundleAndLoadedDependencies) {
    Ref<Bundle> manifestBundle = load(kFixturePackaged + "Android");
    ASSERT_NE(manifestBundle, nullptr);
    Ref<BundleManifest> manifest = manifestBundle->loadAsset<BundleManifest>("manifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->directDependencies("ui/ui_shop"), std::vector<std::string>{"ui/ui_hud"});
    manifestBundle->unload(false);  // as the game does: the manifest object stays in use

    // The dependency must be loaded before the shop's template is read. It comes from the packaged
    // folder and the shop from the server folder, so the reference is resolved by loaded bundle,
    // not by location.
    Ref<Bundle> hud = load(kFixturePackaged + "ui/ui_hud");
    Ref<Bundle> shop = load(kFixtureServer + "ui/ui_shop");
    ASSERT_NE(shop, nullptr);
    Ref<Template> window = shop->loadAsset<Template>("shop_window");
    ASSERT_NE(window, nullptr);
    // A plain pointer into the template's object tree, valid as long as the template lives; it is
    // read again after the hud bundle is gone.
    const AssetHolder* holder = window->root().getComponent<AssetHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->icon, hud->loadAsset("icon_coin"));
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(holder->icon, nullptr);

    Ref<Template> panel = hud->loadAsset<Template>("HUD_PANEL");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->root().childCount(), 1u);
    EXPECT_EQ(panel->root().child(0).getComponent<AssetHolder>()->icon, hud->loadAsset("icon_coin"));

    // Templates loaded as resources look through every loaded bundle.
    Ref<Template> badge = Resources::loadTemplate("Prefabs/coin_badge");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->root().getComponent<AssetHolder>(), nullptr);
    EXPECT_EQ(badge->root().getComponent<AssetHolder>()->icon, hud->loadAsset("icon_coin"));
    auto lookup = Resources::assetLookup();
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup("shop_title"), shop->loadAsset("shop_title"));
    EXPECT_EQ(lookup("no_such_asset"), nullptr);

    hud->unload(true);
    // The template was not reloaded: the reference it already held turns to null when the bundle
    // owning the icon is unloaded.
    EXPECT_EQ(holder->icon, nullptr);
}

TEST_F(BundleLoadTest, TemplateWithoutItsDependencyLoadedReadsNone) {
    // ui_hud is deliberately not loaded. Loading the shop or its template does not bring in a
    // dependency by itself; the template still loads, with a null icon and a warning naming it.
    Ref<Bundle> manifestBundle = load(kFixturePackaged + "Android");
    Ref<Bundle> shop = load(kFixtureServer + "ui/ui_shop");
    ASSERT_NE(shop, nullptr);
    // Drops messages from the two bundle loads, so the warning counted below comes from reading
    // the template.
    Log::clear();
    Ref<Template> window = shop->loadAsset<Template>("shop_window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->root().getComponent<AssetHolder>()->icon, nullptr);
    EXPECT_GE(Log::count(LogLevel::Warning, "icon_coin"), 1u);
}


// Every reader of bundle bytes refuses nesting past the parser's limit with its usual neutral
// result and a reason that says so, instead of overflowing the stack.
TEST_F(BundleLoadTest, TooDeepJsonIsRefusedByEveryReader) {
    Bundles::registerDataType<SampleSettings>("SampleSettings");
    const std::string deep = deepJson();
    std::string deepIndex(BundleFile::Magic);
    const auto size = static_cast<uint32_t>(deep.size());
    // Writes the length as four bytes, lowest first, between the magic and the JSON. A size of 300
    // (0x12c) would give 2c 01 00 00.
    for (int i = 0; i < 4; ++i) deepIndex.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    deepIndex += deep;
    const std::string deepFile = m_host.dataDir() + "/deep-index";
    std::ofstream(deepFile, std::ios::binary) << deepIndex;
    // The deep text sits only inside the entries here. The file's own index stays shallow, so the
    // parse succeeds and the refusal is left to the reader of each entry.
    auto file = BundleFile::parse(BundleFile::write("deep", {{"d/deep.json", "data", deep, {{"type", "SampleSettings"}}},
                                                             {"d/deep.template", "template", deep, {}},
                                                             {"d/deep.manifest", "manifest", deep, {}}}));
    ASSERT_TRUE(file);
    // Built straight from the parsed file without going through Bundles. The contents are moved
    // out, so file must not be used after this.
    Bundle entries(std::move(*file), nullptr);

    struct Case {
        const char* reader;
        const char* named;  // what the reason names besides the nesting
        // Returns true if the reader gave its neutral result, and fills reason either from the
        // reader's out parameter or from the logged errors.
        std::function<bool(std::string& reason)> refuses;
    };
    const Case cases[] = {
        {"bundle bytes", "index", [&](std::string& reason) { return !BundleFile::parse(deepIndex, &reason); }},
        {"bundle file", "deep-index",
         [&](std::string& reason) {
             // The load has to run before the log is read, because this reader reports its reason
             // only there.
             const bool none = load(deepFile) == nullptr;
             reason = loggedErrors();
             return none;
         }},
        {"manifest text", "manifest", [&](std::string& reason) { return !BundleManifest::parseItems(deep, &reason); }},
        {"data entry", "d/deep.json",
         [&](std::string& reason) {
             const bool none = entries.loadAsset("d/deep.json") == nullptr;
             reason = loggedErrors();
             return none;
         }},
        {"template entry", "d/deep.template",
         [&](std::string& reason) {
             const bool none = entries.loadAsset("d/deep.template") == nullptr;
             reason = loggedErrors();
             return none;
         }},
        {"manifest entry", "d/deep.manifest",
         [&](std::string& reason) {
             const bool none = entries.loadAsset("d/deep.manifest") == nullptr;
             reason = loggedErrors();
             return none;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // The rows that read the log must see just their own errors, not those of the row before.
        Log::clear();
        std::string reason;
        EXPECT_TRUE(c.refuses(reason));
        // Both parts are required: the nesting limit as the cause, and the name of the input that
        // broke it.
        EXPECT_NE(reason.find(kTooDeep), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.named), std::string::npos) << reason;
    }
}

}  // namespace
}  // namespace platform
