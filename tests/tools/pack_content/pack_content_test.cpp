// The content build tool over a copy of the fixture content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/json/Document.h"
#include "platform/testing/TempDir.h"
#include "platform/text/Md5.h"
#include "tools/pack_content/ContentPacker.h"

namespace platform::pack {
namespace {

namespace fs = std::filesystem;

// Read in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the parent folders and replaces an existing file. The stream is a temporary, so it is
// flushed and closed before the function returns and a packer run right after sees the whole text.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every file below a folder, by relative path.
std::map<std::string, std::string> tree(const fs::path& root) {
    // The map sorts by path, so comparing two trees does not depend on the order in which the file
    // system lists its folders.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = readFile(e.path());
    return files;
}

// Both texts must stand in the same line. A message that names the right file and another that
// gives the right reason do not add up to a match.
bool anyContains(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
    for (const auto& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

// Each test works on its own copy of the fixture content in a temporary folder, so it can add or
// break files without touching the source fixtures or another test.
class PackContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(TOVANEST_FIXTURES_DIR) / "content", m_assets, fs::copy_options::recursive);
    }

    // The order of these members matters: they are initialised from top to bottom, and each path
    // is built from the member above it.
    TempDir m_temp{"tovanest-pack"};
    const fs::path m_dir = m_temp.path();
    const fs::path m_assets = m_dir / "assets";
};

TEST_F(PackContentTest, TwoPacksAreByteIdenticalAndHashesAreFileMd5s) {
    auto first = ContentPacker::run(m_assets.string(), (m_dir / "out1").string());
    ASSERT_TRUE(first.ok) << (first.errors.empty() ? "" : first.errors.front());
    // Repack into a folder holding stale output: it must be replaced, not merged.
    writeFile(m_dir / "out2" / "server" / "stale_bundle", "old");
    auto second = ContentPacker::run(m_assets.string(), (m_dir / "out2").string());
    ASSERT_TRUE(second.ok);
    const auto a = tree(m_dir / "out1");
    const auto b = tree(m_dir / "out2");
    // Compares names and bytes together, so the stale server file written above would show up here
    // as an extra entry.
    EXPECT_EQ(a, b);

    const std::vector<std::string> expectedFiles = {
        "packaged/Android", "packaged/datas/gamedatas", "packaged/ui/ui_hud", "project_settings.json",
        "resources/Config/welcome.txt", "resources/Data/BundleStructure.json",
        "resources/Prefabs/coin_badge.template.json", "scenes/fixture.scene.json",
        "server/Android", "server/datas/gamedatas", "server/ui/ui_hud", "server/ui/ui_shop"};
    // The names come out of the map already sorted, so the expected list has to be kept in byte
    // order, with capitals before small letters. The shop bundle is listed under server only,
    // because it is not local.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a) names.push_back(name);
    EXPECT_EQ(names, expectedFiles);

    // The manifest is itself stored as a bundle file with a single entry, so it is unpacked in two
    // steps: first the container, then the items in the entry's payload.
    auto manifestFile = BundleFile::parse(a.at("packaged/Android"));
    ASSERT_TRUE(manifestFile);
    EXPECT_EQ(manifestFile->name(), "Android");
    ASSERT_EQ(manifestFile->entries().size(), 1u);
    EXPECT_EQ(manifestFile->entries()[0].kind, "manifest");
    auto items = BundleManifest::parseItems(manifestFile->payload(manifestFile->entries()[0]));
    ASSERT_TRUE(items);
    BundleManifest manifest("manifest", *items);
    EXPECT_EQ(manifest.allBundles(), (std::vector<std::string>{"ui/ui_hud", "datas/gamedatas", "ui/ui_shop"}));
    // The hash covers the whole bundle file as it lies in the server folder, not just its payload.
    for (const auto& name : manifest.allBundles()) EXPECT_EQ(manifest.hashOf(name), Md5::hex(a.at("server/" + name))) << name;
    EXPECT_EQ(a.at("packaged/ui/ui_hud"), a.at("server/ui/ui_hud"));
    // The shop's template refers to an asset of the hud bundle.
    EXPECT_EQ(manifest.directDependencies("ui/ui_shop"), std::vector<std::string>{"ui/ui_hud"});
    EXPECT_EQ(manifest.directDependencies("ui/ui_hud"), std::vector<std::string>{});
}

TEST_F(PackContentTest, BundleLayoutAndIndex) {
    auto result = ContentPacker::run(m_assets.string(), (m_dir / "out").string());
    ASSERT_TRUE(result.ok);
    const fs::path out = m_dir / "out";
    auto layout = json::parse(readFile(out / "resources/Data/BundleStructure.json"));
    ASSERT_TRUE(layout);
    // File sizes are taken from the server files just written, since they change with the content;
    // everything else is spelled out. The full text is compared, so key order and key spelling,
    // such as Bunldes, count as part of the format.
    const std::string expected =
        R"({"Bunldes":[{"name":"ui/ui_hud","fileSize":)" + std::to_string(fs::file_size(out / "server/ui/ui_hud")) +
        R"(,"atlas":[{"name":"hud"}],"local":true},{"name":"datas/gamedatas","fileSize":)" +
        std::to_string(fs::file_size(out / "server/datas/gamedatas")) +
        R"(,"atlas":[],"local":true},{"name":"ui/ui_shop","fileSize":)" +
        std::to_string(fs::file_size(out / "server/ui/ui_shop")) + R"(,"atlas":[],"local":false}],"Version":3})";
    EXPECT_EQ(json::dumpCompact(*layout), expected);

    auto hud = BundleFile::parse(readFile(out / "server/ui/ui_hud"));
    ASSERT_TRUE(hud);
    // Keyed by path, so this check does not depend on the order of entries in the bundle. Besides
    // the source assets it expects the atlas and its page texture, which the packer makes itself.
    std::map<std::string, std::string> kinds;
    for (const auto& e : hud->entries()) kinds[e.path] = e.kind;
    const std::map<std::string, std::string> expectedKinds = {
        {"atlases/hud.atlas", "atlas"},           {"atlases/hud_page0.png", "texture"},
        {"ui/hud/glow.mat", "material"},          {"ui/hud/hud_panel.template", "template"},
        {"ui/hud/labels.txt", "text"},
        {"ui/hud/sprites/frame.png", "sprite"},    {"ui/hud/sprites/icon_coin.png", "sprite"},
        {"ui/hud/sprites/icon_gem.png", "sprite"}};
    EXPECT_EQ(kinds, expectedKinds);
    for (const auto& e : hud->entries()) {
        // If the frame sprite were absent the loop would compare nothing; the check of the kinds
        // above already fails in that case.
        if (e.path != "ui/hud/sprites/frame.png") continue;
        // Comparing the dumped text also fixes the kind of each number: sizes and rect are written
        // as integers, while pixelsPerUnit, pivot and border keep a decimal part.
        EXPECT_EQ(json::dumpCompact(e.meta),
                  R"({"width":4,"height":4,"pixelsPerUnit":50.0,"pivot":{"x":0.0,"y":0.0},"border":{"x":1.0,"y":1.0,"z":1.0,"w":1.0},)"
                  R"("atlas":"hud","texture":"atlases/hud_page0.png","rect":{"x":20,"y":2,"width":4,"height":4}})");
    }
    auto datas = BundleFile::parse(readFile(out / "server/datas/gamedatas"));
    ASSERT_TRUE(datas);
    const BundleEntry& data = datas->entries()[0];
    EXPECT_EQ(data.path, "datas/appdata.data");
    EXPECT_EQ(data.kind, "data");
    // The type of a data file goes into the entry's meta, and the payload checked next holds only
    // the value in compact form.
    EXPECT_EQ(json::dumpCompact(data.meta), R"({"type":"SampleSettings"})");
    EXPECT_EQ(datas->payload(data), R"({"maxHeart":7,"title":"Fixture"})");
}

TEST_F(PackContentTest, BadInputNamesTheFileAndWritesNothing) {
    struct Case {
        const char* what;
        const char* file;
        const char* content;
        const char* message;
    };
    // Each case adds one bad file or replaces a good one. In the last, the bundle name would lead
    // out of the output folder, because bundle names are used as relative file paths there.
    const Case cases[] = {
        {"bad JSON", "ui/hud/broken.template.json", "{\"name\": ", "bad JSON"},
        {"unknown suffix", "ui/hud/notes.docx", "x", "unknown suffix"},
        {"data without type", "datas/nameless.data.json", R"({"value":{}})", "a data file must be"},
        {"not a PNG", "ui/hud/sprites/fake.png", "not a png", "not a readable PNG"},
        {"bad sprite meta", "ui/hud/sprites/icon_gem.png.meta.json", R"({"kind":"mesh"})", "unknown kind"},
        {"bad scene", "scenes/broken.scene.json", "[", "bad JSON"},
        {"bad content.json", "content.json", R"({"bundles":[{"name":"../escape"}]})", "invalid bundle name"},
    };
    for (const auto& c : cases) {
        // Start every case from a fresh copy, or the bad file of an earlier case would still be
        // there and could cause the failure in place of the new one.
        fs::remove_all(m_assets);
        fs::copy(fs::path(TOVANEST_FIXTURES_DIR) / "content", m_assets, fs::copy_options::recursive);
        writeFile(m_assets / c.file, c.content);
        const fs::path out = m_dir / "out";
        // Output left by another case would make the check for a missing server folder
        // meaningless.
        fs::remove_all(out);
        auto result = ContentPacker::run(m_assets.string(), out.string());
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(anyContains(result.errors, (m_assets / c.file).generic_string(), c.message)) << c.what;
        EXPECT_FALSE(fs::exists(out / "server")) << c.what;
    }
}

TEST_F(PackContentTest, DuplicateKeyInOneBundleIsAWarning) {
    // The key is the file name without folder or ending, so this text collides with
    // sprites/icon_coin.png although their paths differ. The pack still succeeds, and the warning
    // names the bundle.
    writeFile(m_assets / "ui/hud/icon_coin.txt", "a text with the sprite's name");
    auto result = ContentPacker::run(m_assets.string(), (m_dir / "out").string());
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(anyContains(result.warnings, "duplicate asset key 'icon_coin'", "ui/ui_hud"));
}

TEST_F(PackContentTest, AnExtraFolderAddsGeneratedSoundsButMayNotRepeatAnAsset) {
    const fs::path generated = m_dir / "generated";
    // The extra folder mirrors the layout of the assets, so these files join the hud bundle by
    // their relative path. Their content is not real audio: sounds are expected to be packed byte
    // for byte.
    writeFile(generated / "ui/hud/pop.wav", "RIFF-a-wave");
    writeFile(generated / "ui/hud/tune.ogg", "OggS-a-tune");
    auto result = ContentPacker::run(m_assets.string(), (m_dir / "out").string(), {generated.string()});
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    auto hud = BundleFile::parse(readFile(m_dir / "out/server/ui/ui_hud"));
    ASSERT_TRUE(hud);
    std::map<std::string, std::string> sounds;
    for (const auto& e : hud->entries())
        if (e.kind == "sound") sounds[e.path] = std::string(hud->payload(e));
    EXPECT_EQ(sounds, (std::map<std::string, std::string>{{"ui/hud/pop.wav", "RIFF-a-wave"}, {"ui/hud/tune.ogg", "OggS-a-tune"}}));

    // The same relative path already exists in the assets. The packer has to refuse it instead of
    // letting one file win, and must not even create the output folder.
    writeFile(generated / "ui/hud/labels.txt", "the assets hold this one");
    result = ContentPacker::run(m_assets.string(), (m_dir / "out2").string(), {generated.string()});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(anyContains(result.errors, "ui/hud/labels.txt", "already in the assets"));
    EXPECT_FALSE(fs::exists(m_dir / "out2"));
    // A listed folder that does not exist is an error; skipping it quietly would ship content
    // without its generated files.
    result = ContentPacker::run(m_assets.string(), (m_dir / "out3").string(), {(m_dir / "missing").string()});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(anyContains(result.errors, "missing", "does not exist"));
}

// The game's own content: the start scene, the project settings and the one local bundle of the
// start fixture's sprite.
TEST_F(PackContentTest, GameAssetsPack) {
    const fs::path out = m_dir / "game";
    // With the art the build draws (tools/make_art), which the templates name.
    const std::string art = (fs::path(TOVANEST_CONTENT_DIR).parent_path() / "art").string();
    auto result = ContentPacker::run(std::string(TOVANEST_SOURCE_DIR) + "/assets", out.string(), {art});
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    // Stricter than the fixture tests: a duplicate key only warns there, but in the game's own
    // content it fails this test.
    EXPECT_TRUE(result.warnings.empty()) << (result.warnings.empty() ? "" : result.warnings.front());
    auto scene = json::parse(readFile(out / "scenes/start.scene.json"));
    ASSERT_TRUE(scene);
    auto source = json::parse(readFile(fs::path(TOVANEST_SOURCE_DIR) / "assets/scenes/start.scene.json"));
    ASSERT_TRUE(source);
    // Both sides are parsed and dumped again, so differences in white space do not count but
    // changed values do.
    EXPECT_EQ(json::dumpCompact(*scene), json::dumpCompact(*source));
    auto settings = json::parse(readFile(out / "project_settings.json"));
    ASSERT_TRUE(settings);
    // This has to be an ASSERT, since the next check reads index 5.
    ASSERT_EQ((*settings)["layers"].size(), 32u);
    EXPECT_EQ((*settings)["layers"][5], "UI");
    EXPECT_EQ((*settings)["targetFrameRate"], 30);
    auto manifest = BundleFile::parse(readFile(out / "packaged/Android"));
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(fs::exists(out / "resources/Fixtures/start.template.json"));
    auto layout = json::parse(readFile(out / "resources/Data/BundleStructure.json"));
    ASSERT_TRUE(layout);
    // Every bundle the content description names is in the layout, in its order; the shipped
    // ones are packaged.
    auto description = json::parse(readFile(fs::path(TOVANEST_SOURCE_DIR) / "assets/content.json"));
    ASSERT_TRUE(description);
    const auto& bundles = (*description)["bundles"];
    // Equal sizes are required first, because the loop uses one index for both lists.
    ASSERT_EQ((*layout)["Bunldes"].size(), bundles.size());
    for (size_t i = 0; i < bundles.size(); ++i) {
        const std::string name = bundles[i]["name"];
        EXPECT_EQ((*layout)["Bunldes"][i]["name"], name);
        // A bundle without a "local" field counts as not shipped, so only its name and place in
        // the layout are checked.
        if (bundles[i].value("local", false)) {
            EXPECT_EQ((*layout)["Bunldes"][i]["local"], true) << name;
            EXPECT_TRUE(BundleFile::parse(readFile(out / "packaged" / name))) << name << " is packaged";
        }
    }
    EXPECT_EQ(bundles[0]["name"], "fixture/start") << "the start fixture's sprite bundle comes first";
}

// Runs the real executable to fix its exit codes for build scripts: 0 for success, 1 for bad
// content and 2 for a bad command line.
TEST_F(PackContentTest, ExecutableExitCodes) {
    auto run = [](const std::string& args) {
        const std::string command = std::string("\"") + PACK_CONTENT_EXE + "\" " + args + " 2>/dev/null";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, and the code may be read only if
        // the process ended normally. A process killed by a signal gives -1, which matches none of
        // the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string out = (m_dir / "out").string();
    EXPECT_EQ(run("--assets \"" + m_assets.string() + "\" --out \"" + out + "\""), 0);
    EXPECT_TRUE(fs::exists(m_dir / "out/packaged/Android"));
    writeFile(m_assets / "datas/levels.json", "{oops");
    EXPECT_EQ(run("--assets \"" + m_assets.string() + "\" --out \"" + out + "\""), 1);
    // The option is given without its value, so the tool has to stop at the command line before it
    // packs anything.
    EXPECT_EQ(run("--assets"), 2);
}

}  // namespace
}  // namespace platform::pack
