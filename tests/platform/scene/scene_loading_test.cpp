/*
 * Exercises how content on disk becomes live state: scene files, project settings, and text and
 * templates from the resources folder. Each test writes its files into a temporary folder, then
 * builds a host that points at it, since the settings and the start scene are read while the host
 * is constructed. A later scene load is only a request and takes effect in the teardown phase of
 * the next step. Component types must be registered by name before content that mentions them is
 * read. Failed reads are expected to leave a usable state and a logged reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "tests/platform/json/DeepJson.h"

namespace platform {
namespace {

// Logs its lifecycle into one shared list as "<object>.<call>".
struct Tracer : Behaviour {
    // One list for all instances, created on first use. It outlives a test, so the fixture clears
    // it before each one.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    void awake() override { lines().push_back(gameObject().name() + ".awake"); }
    void start() override { lines().push_back(gameObject().name() + ".start"); }
    void onDestroy() override { lines().push_back(gameObject().name() + ".onDestroy"); }
};

// The registry is global, so the type is added before a test builds its host and removed
// afterwards. Hosts are local to the test bodies and are therefore gone before TearDown runs and
// before the content folder is deleted.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::registerComponent<Tracer>("Tracer");
        Tracer::lines().clear();
        content.write("scenes/main.scene.json", R"({"scene":"main","objects":[
            {"name":"Scene","children":[{"name":"Room","children":[{"name":"RoomMask","components":[{"type":"Tracer"}]}]}]},
            {"name":"Keeper","components":[{"type":"Tracer"}]}]})");
        content.write("scenes/second.scene.json",
                      R"({"scene":"second","objects":[{"name":"Second","components":[{"type":"Tracer"}]}]})");
        // The text stops in the middle of the object, so the file exists but cannot be parsed.
        content.write("scenes/broken.scene.json", R"({"scene":"broken","objects":)");
    }
    void TearDown() override { ComponentRegistry::remove("Tracer"); }

    TempDir content{"tovanest-scene"};
};

using Lines = std::vector<std::string>;

TEST_F(SceneFiles, StartSceneLoadsAndSceneLoadActsInTeardown) {
    TestHostOptions options;
    options.readOnlyDir = content.path().string();
    options.startScene = "main";
    TestHost host(options);
    // Both lines are there before any step: constructing the host has already loaded the scene and
    // awoken its objects.
    EXPECT_EQ(Tracer::lines(), (Lines{"RoomMask.awake", "Keeper.awake"})) << "scene objects keep their names";
    EXPECT_EQ(Scene::name(), "main");
    ASSERT_NE(Scene::find("Scene/Room/RoomMask"), nullptr);
    Tracer::lines().clear();
    host.step();
    EXPECT_EQ(Tracer::lines(), (Lines{"RoomMask.start", "Keeper.start"}));

    Scene::keepAcrossLoads(*Scene::find("Keeper"));
    Scene::keepAcrossLoads(*Scene::find("RoomMask"));  // acts on its root, "Scene"
    // Renames Room in the living scene. Finding "RoomKept" after the load proves that the same
    // objects survived, because a fresh read of the file would bring back "Room".
    Scene::find("Scene")->transform().getChild(0).gameObject().setName("RoomKept");
    Tracer::lines().clear();
    Scene::load("second");
    EXPECT_EQ(Scene::find("Second"), nullptr) << "nothing happens before the teardown phase";
    host.step();
    // The kept objects add no lines: they are neither destroyed nor awoken again.
    EXPECT_EQ(Tracer::lines(), (Lines{"Second.awake"}));
    EXPECT_EQ(Scene::name(), "second");
    EXPECT_NE(Scene::find("Keeper"), nullptr);
    EXPECT_NE(Scene::find("Scene/RoomKept/RoomMask"), nullptr);
    // Kept roots come first and the loaded one is appended, which is why "Second" is at index 2.
    ASSERT_EQ(host.runtime().scene().roots().size(), 3u);
    EXPECT_EQ(host.runtime().scene().roots()[2]->name(), "Second");

    // Without kept roots everything else is torn down.
    Tracer::lines().clear();
    Scene::load("main");
    host.step();
    // The kept pair stays silent once more, although the file being loaded creates new objects
    // with the same names beside it.
    EXPECT_EQ(Tracer::lines(), (Lines{"Second.start", "Second.onDestroy", "RoomMask.awake", "Keeper.awake"}))
        << "Second starts in the frame whose teardown then replaces it";
    EXPECT_EQ(host.runtime().scene().roots().size(), 4u) << "kept Keeper and Scene, and the new ones";
}

TEST_F(SceneFiles, MissingOrBrokenSceneKeepsTheCurrentOne) {
    TestHostOptions options;
    options.readOnlyDir = content.path().string();
    options.startScene = "second";
    TestHost host(options);
    // Lets Second.start happen here, so that the empty lists expected below are not disturbed by
    // it.
    host.step();
    for (const char* name : {"nowhere", "broken"}) {
        // Cleared for each name, so an error found below was caused by this load and not by the
        // one before.
        Log::clear();
        Tracer::lines().clear();
        Scene::load(name);
        host.step();
        EXPECT_TRUE(Log::contains(LogLevel::Error, name)) << name;
        EXPECT_TRUE(Tracer::lines().empty()) << name;
        EXPECT_NE(Scene::find("Second"), nullptr) << name;
        EXPECT_EQ(Scene::name(), "second");
    }
}

TEST(ProjectSettingsFile, LayersSortingLayersAndFrameRate) {
    TempDir content{"tovanest-scene"};
    // A layer's number is its position in this list, and the empty entries hold places: "UI" is
    // fifth after the zeroth, so 5, and "Board" is 8.
    std::string layers = R"("Default","TransparentFX","Ignore Raycast","","Water","UI","","","Board")";
    content.write("project_settings.json", R"({"layers":[)" + layers +
                                               R"(],"sortingLayers":["Default","Board","Popup"],"targetFrameRate":45})");
    {
        TestHostOptions options;
        options.readOnlyDir = content.path().string();
        TestHost host(options);
        EXPECT_EQ(Layers::byName("UI"), 5);
        EXPECT_EQ(Layers::byName("Board"), 8);
        EXPECT_EQ(Layers::byName("Nope"), -1);
        EXPECT_EQ(Layers::byName(""), -1) << "unnamed layers never match";
        EXPECT_EQ(Layers::nameOf(8), "Board");
        // 40 is beyond the 32 layers, and gives an empty name instead of reading past the end.
        EXPECT_EQ(Layers::nameOf(40), "");
        EXPECT_EQ(Layers::sortingLayerByName("Popup"), 2);
        EXPECT_EQ(Application::targetFrameRate(), 45);
        // Nine names are given; the list is filled up to 32.
        EXPECT_EQ(ProjectSettings::current().layers.size(), 32u);
    }
    content.write("project_settings.json", "{not json");
    {
        TestHostOptions options;
        options.readOnlyDir = content.path().string();
        TestHost host(options);
        EXPECT_TRUE(Log::contains(LogLevel::Error, "project_settings.json"));
        // "Board" came from the earlier host's file, so this also shows that its settings do not
        // linger.
        EXPECT_EQ(Layers::byName("Board"), -1) << "defaults after a broken file";
        EXPECT_EQ(Layers::byName("UI"), 5);
        EXPECT_EQ(Application::targetFrameRate(), 30);
    }
}

// Listing art in jsonFields lets a template fill it. The JSON names an asset by key, and the
// reference is resolved through the lookup that the test installs.
struct Icon : Behaviour {
    Ref<Object> art;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(art)};
};

TEST(ResourcesFolder, TextTemplatesAndCounters) {
    TempDir content{"tovanest-scene"};
    content.write("resources/Data/both.txt", "from txt");
    content.write("resources/Data/both.json", "{\"from\":\"json\"}");
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end after one character.
    content.write("resources/Data/raw.bytes", std::string("\x01\x00\x02", 3));
    content.write("resources/UI/Box.template.json", R"({"name":"Box","components":[{"type":"Icon","fields":{"art":{"asset":"coin"}}}]})");
    content.write("resources/UI/Bad.template.json", "{oops");
    ComponentRegistry::registerComponent<Icon>("Icon");

    TestHostOptions options;
    options.readOnlyDir = content.path().string();
    TestHost host(options);
    auto coin = Template::parse("{}", "coin", nullptr);
    // The lookup is stored globally but captures the local coin by reference, so it has to be
    // taken out again before the test returns.
    Resources::setAssetLookup([&coin](const std::string& key) {
        return key == "coin" ? Ref<Object>(coin.get()) : Ref<Object>();
    });
    // Discards messages from start-up, so the later check for an empty log covers just the
    // resource reads.
    Log::clear();

    // Both a .txt and a .json file exist under this name, and the path is given without an
    // extension.
    EXPECT_EQ(Resources::loadText("Data/both"), std::optional<std::string>("{\"from\":\"json\"}")) << ".json first";
    EXPECT_EQ(Resources::loadText("Data/raw"), std::optional<std::string>(std::string("\x01\x00\x02", 3)));
    EXPECT_EQ(Resources::loadText("Data/missing"), std::nullopt);
    Ref<Template> box = Resources::loadTemplate("UI/Box");
    ASSERT_FALSE(box == nullptr);
    EXPECT_EQ(Resources::loadTemplate("UI/Box"), box) << "the same object for the same path";
    EXPECT_EQ(Resources::loadTemplate("UI/Missing"), nullptr);
    EXPECT_TRUE(Log::entries().empty()) << "missing resources are silent";
    EXPECT_EQ(Resources::loadTemplate("UI/Bad"), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Bad.template.json"));

    SceneObject& live = Scene::instantiate(*box);
    EXPECT_EQ(live.getComponent<Icon>()->art.get(), coin.get()) << "asset references use the installed lookup";

    EXPECT_EQ(Resources::gcCollectCalls(), 0);
    Resources::unloadUnusedAssets();
    Resources::gcCollect();
    Resources::gcCollect();
    // The two counters are separate: one unload and two collections give 1 and 2, so unloading
    // does not count as a collection.
    EXPECT_EQ(Resources::unloadUnusedAssetsCalls(), 1);
    EXPECT_EQ(Resources::gcCollectCalls(), 2);
    Resources::setAssetLookup({});
    ComponentRegistry::remove("Icon");
}


// Every reader of scene content refuses nesting past the parser's limit with its usual neutral
// result and a reason that says so, instead of overflowing the stack.
TEST(TooDeepJson, IsRefusedByEverySceneReader) {
    const std::string deep = deepJson();
    TempDir content{"tovanest-scene"};
    content.write("scenes/start.scene.json", R"({"scene":"start","objects":[{"name":"Kept"}]})");
    content.write("scenes/deep.scene.json", deep);
    content.write("resources/UI/Deep.template.json", deep);
    content.write("project_settings.json", deep);
    TestHostOptions options;
    options.readOnlyDir = content.path().string();
    options.startScene = "start";
    TestHost host(options);
    // The host was built on a settings file that is too deep, and still came up with its start
    // scene.
    EXPECT_NE(loggedErrors().find(kTooDeep), std::string::npos) << "the settings read at start-up";

    struct Case {
        const char* reader;
        const char* named;  // what the reason names besides the nesting
        // Returns true when the reader gave its neutral result, and fills reason with the text to
        // be checked. Template::parse hands its reason back directly; the others write it to the
        // log.
        std::function<bool(std::string& reason)> refuses;
    };
    const Case cases[] = {
        {"template text", "'Deep'",
         [&](std::string& reason) { return Template::parse(deep, "Deep", nullptr, &reason) == nullptr; }},
        {"resource template", "Deep.template.json",
         [&](std::string& reason) {
             const bool none = Resources::loadTemplate("UI/Deep") == nullptr;
             reason = loggedErrors();
             return none;
         }},
        {"scene file", "deep.scene.json",
         [&](std::string& reason) {
             Scene::load("deep");
             // The load acts in teardown, so without this step the file would not have been read
             // yet and the old scene would prove nothing.
             host.step();
             reason = loggedErrors();
             return Scene::name() == "start" && Scene::find("Kept") != nullptr;
         }},
        {"project settings", "project_settings.json",
         [&](std::string& reason) {
             // Read again directly, because the reading at start-up was logged before the log was
             // cleared. UI at 5 and 30 frames per second are the default values.
             ProjectSettings::loadFrom(content.path().string());
             reason = loggedErrors();
             return Layers::byName("UI") == 5 && Application::targetFrameRate() == 30;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // Keeps the errors of the previous reader out of this reason, where they could satisfy the
        // nesting check by mistake.
        Log::clear();
        std::string reason;
        EXPECT_TRUE(c.refuses(reason));
        EXPECT_NE(reason.find(kTooDeep), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.named), std::string::npos) << reason;
    }
}

}  // namespace
}  // namespace platform
