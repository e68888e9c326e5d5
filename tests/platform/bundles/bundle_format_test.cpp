// The bundle container, a bundle's asset lookup, the manifest and the versioned cache, without
// a runtime.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bundles/AssetKinds.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/bundles/BytesAsset.h"
#include "platform/bundles/TextAsset.h"
#include "platform/testing/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The entries are chosen for the lookup tests: two share the name "icon" in different folders and
// kinds, and the last has a kind that no loader is registered for.
std::string sampleFile() {
    return BundleFile::write("ui/sample", {{"ui/icon.txt", "text", "first icon", {}},
                                           {"ui/other/icon.bytes", "bytes", "second icon", {}},
                                           {"ui/data/table.json", "text", "{\"a\":1}", {}},
                                           {"ui/odd.thing", "mystery", "??", {}}});
}

TEST(BundleFileTest, WrittenFileParsesBack) {
    std::string error;
    auto file = BundleFile::parse(sampleFile(), &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->name(), "ui/sample");
    ASSERT_EQ(file->entries().size(), 4u);
    EXPECT_EQ(file->entries()[1].path, "ui/other/icon.bytes");
    EXPECT_EQ(file->entries()[1].kind, "bytes");
    EXPECT_EQ(file->payload(file->entries()[1]), "second icon");
    EXPECT_EQ(file->payload(file->entries()[2]), "{\"a\":1}");
    // Two writes of the same entries must be equal byte for byte, so the output may not depend on
    // anything but its input.
    EXPECT_EQ(sampleFile(), sampleFile());  // nothing varies between writes
}

TEST(BundleFileTest, MalformedFilesAreRefused) {
    const std::string good = sampleFile();
    // Builds a file by hand around any index text: the magic, the index size as four little-endian
    // bytes, the index, then the payload. This lets a case be wrong in its index while the
    // container around it is well formed.
    auto withIndex = [](const std::string& index, const std::string& payload) {
        std::string out(BundleFile::Magic);
        const auto n = static_cast<uint32_t>(index.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
        return out + index + payload;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Some numbers behind the cases: 20 bytes hold the 8-byte magic, the 4-byte size and only 8
    // bytes of index. The size ff ff ff 0f reads as 268435455 with two bytes following. Offset 2
    // and size 5 end at 7 in a payload of 4. The huge offset is the largest 64-bit value, so
    // adding its size of 2 wraps round to 1, and a plain check of the sum would accept it.
    const Case cases[] = {
        {"empty", ""},
        {"wrong magic", "PLTBNDL2" + good.substr(8)},
        {"truncated index", good.substr(0, 20)},
        {"index size past the end", std::string(BundleFile::Magic) + std::string("\xff\xff\xff\x0f", 4) + "{}"},
        {"index not JSON", withIndex("{nope", "")},
        {"no name", withIndex(R"({"assets":[]})", "")},
        {"no asset list", withIndex(R"({"name":"x"})", "")},
        {"payload outside the file", withIndex(R"({"name":"x","assets":[{"path":"a.txt","kind":"text","offset":2,"size":5,"meta":{}}]})", "abcd")},
        {"negative size", withIndex(R"({"name":"x","assets":[{"path":"a.txt","kind":"text","offset":0,"size":-1,"meta":{}}]})", "abcd")},
        {"huge offset", withIndex(R"({"name":"x","assets":[{"path":"a.txt","kind":"text","offset":18446744073709551615,"size":2,"meta":{}}]})", "abcd")},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BundleFile::parse(c.bytes, &error)) << c.what;
        // A refusal has to come with a reason, not just an empty result.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(BundleLookupTest, PathThenNameCaseInsensitiveFirstMatchWins) {
    Bundle bundle(*BundleFile::parse(sampleFile()), nullptr);
    EXPECT_EQ(bundle.name(), "ui/sample");
    // Paths are listed in index order and with their original case, although lookups ignore case.
    EXPECT_EQ(bundle.allAssetPaths(),
              (std::vector<std::string>{"ui/icon.txt", "ui/other/icon.bytes", "ui/data/table.json", "ui/odd.thing"}));

    // "icon" names two entries: the first in index order wins; the full path reaches the second.
    Ref<TextAsset> byName = bundle.loadAsset<TextAsset>("ICON");
    // The lookup also reduces the entry's path to its name, so the object is called "icon" and not
    // "ui/icon.txt" or "ICON".
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->text(), "first icon");
    EXPECT_EQ(byName->name(), "icon");
    Ref<BytesAsset> byPath = bundle.loadAsset<BytesAsset>("UI/Other/Icon.bytes");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->bytes(), "second icon");

    // The same object and id however it is asked for, and every time.
    EXPECT_EQ(bundle.loadAsset<TextAsset>("ui/icon.txt").get(), byName.get());
    // The bundle keeps what it has loaded, so asking by name or by path gives the same object and
    // a repeated ask builds no second copy.
    EXPECT_EQ(bundle.loadAsset<TextAsset>("icon")->instanceId(), byName->instanceId());

    // A wrong type, an unknown name, a kind nobody loads: none.
    EXPECT_EQ(bundle.loadAsset<BytesAsset>("icon"), nullptr);
    EXPECT_EQ(bundle.loadAsset<TextAsset>("missing"), nullptr);
    // The entry exists, but its kind "mystery" has no loader, which gives the same empty result as
    // an unknown name.
    EXPECT_EQ(bundle.loadAsset("odd"), nullptr);
    // The wrong-type ask did not replace the loaded object.
    EXPECT_EQ(bundle.loadAsset<TextAsset>("icon").get(), byName.get());

    // A full path beats an earlier entry whose name is the same text.
    Bundle paths(*BundleFile::parse(BundleFile::write("p", {{"a/readme.txt", "text", "by name", {}},
                                                           {"readme", "text", "by path", {}}})),
                 nullptr);
    EXPECT_EQ(paths.loadAsset<TextAsset>("README")->text(), "by path");
}

TEST(BundleLookupTest, UnloadTrueDestroysLoadedObjectsOfAStandaloneBundle) {
    Bundle destroying(*BundleFile::parse(sampleFile()), nullptr);
    Ref<TextAsset> text = destroying.loadAsset<TextAsset>("icon");
    // The bundle is a local object, so this handle shows the difference between destroyed and
    // freed: unloading makes the handle read as null while the storage lives until the test ends.
    Ref<Bundle> handle(&destroying);
    destroying.unload(true);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(handle, nullptr);
    // Calling the unloaded bundle is therefore still valid here, and it must find nothing instead
    // of reading the asset again.
    EXPECT_EQ(destroying.loadAsset<TextAsset>("icon"), nullptr);
}

TEST(BundleLookupTest, AnAssetDestroyedByItsUserIsReadAgain) {
    Bundle bundle(*BundleFile::parse(sampleFile()), nullptr);
    Ref<TextAsset> first = bundle.loadAsset<TextAsset>("icon");
    // The id is copied now because the reference reads as null once its object is marked
    // destroyed.
    const int32_t firstId = first->instanceId();
    first->markDestroyed();
    // The bundle must see that its kept object is gone and build a new one from the entry, with an
    // id of its own, instead of handing out the dead one.
    Ref<TextAsset> again = bundle.loadAsset<TextAsset>("icon");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->instanceId(), firstId);
    EXPECT_EQ(again->text(), "first icon");
}

// An entry of a registered kind may yield several objects; each type finds its own.
TEST(BundleLookupTest, RegisteredKindYieldingSeveralObjects) {
    // The loader may return several objects for one entry. Their order matters: the first is the
    // one an untyped load returns.
    AssetKinds::registerKind("pair", [](const AssetLoadContext& ctx) {
        std::vector<std::unique_ptr<Object>> made;
        made.push_back(std::make_unique<TextAsset>(ctx.name, std::string(ctx.payload)));
        // The second object is named "both_bytes", yet it is found through the entry's path. The
        // requested type picks among the entry's objects, so a caller need not know this name. A
        // missing tag would leave just "meta:".
        made.push_back(std::make_unique<BytesAsset>(ctx.name + "_bytes", "meta:" + ctx.entry.meta.value("tag", "")));
        return made;
    });
    Bundle bundle(*BundleFile::parse(BundleFile::write("p", {{"x/both.pair", "pair", "payload", {{"tag", "t1"}}}})), nullptr);
    Ref<TextAsset> text = bundle.loadAsset<TextAsset>("both");
    Ref<BytesAsset> bytes = bundle.loadAsset<BytesAsset>("x/both.pair");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(text->text(), "payload");
    EXPECT_EQ(bytes->bytes(), "meta:t1");
    EXPECT_EQ(bundle.loadAsset("both"), Ref<Object>(text));  // the main object comes first
    // Unloading with true has to destroy every object the entry yielded, not only the main one.
    bundle.unload(true);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(bytes, nullptr);
}

TEST(BundleLookupTest, AssetNameIsFileNameWithoutFoldersAndExtension) {
    // Only the last extension is cut, so "v1.2.txt" keeps "v1.2". A dot that opens the file name
    // starts no extension, so ".hidden" stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"assets/ui/icon_coin.png", "icon_coin"}, {"icon_coin", "icon_coin"}, {"a/b/v1.2.txt", "v1.2"},
        {"a/box.template", "box"}, {"a/.hidden", ".hidden"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(Bundle::assetName(path), name) << path;
}

TEST(BundleManifestTest, HashesAndDependencies) {
    std::string error;
    // The bundles a and b depend on each other, c is reached by two ways, and d leaves its
    // dependency list out, which is allowed.
    auto items = BundleManifest::parseItems(
        R"({"bundles":[{"name":"a","hash":"0123456789abcdef0123456789abcdef","dependencies":["b","c"]},
                       {"name":"b","hash":"11111111111111111111111111111111","dependencies":["c","a"]},
                       {"name":"c","hash":"22222222222222222222222222222222","dependencies":["d"]},
                       {"name":"d","hash":"33333333333333333333333333333333"}]})",
        &error);
    ASSERT_TRUE(items) << error;
    BundleManifest manifest("manifest", *items);
    EXPECT_EQ(manifest.hashOf("a"), "0123456789abcdef0123456789abcdef");
    // An unknown bundle is no error: it gives a hash of 32 zeros here and an empty dependency list
    // below.
    EXPECT_EQ(manifest.hashOf("nope"), "00000000000000000000000000000000");
    EXPECT_EQ(manifest.allBundles(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(manifest.directDependencies("a"), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(manifest.directDependencies("nope"), std::vector<std::string>{});
    // Depth first, each once, never the bundle itself even through the cycle a -> b -> a.
    EXPECT_EQ(manifest.allDependencies("a"), (std::vector<std::string>{"b", "c", "d"}));
    // From b the walk takes c, then c's own d, then a. What a asks for adds nothing, since b is
    // the start and c is already listed. From a it takes b, c through b, and d through c.
    EXPECT_EQ(manifest.allDependencies("b"), (std::vector<std::string>{"c", "d", "a"}));

    // Writing the items out and parsing them again must keep all four.
    auto back = BundleManifest::parseItems(BundleManifest::toText(*items));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 4u);
    // The root must be an object and every bundle needs a name. Both calls also leave out the
    // error argument, so a refusal must work without a place for its message.
    EXPECT_FALSE(BundleManifest::parseItems("[1,2]"));
    EXPECT_FALSE(BundleManifest::parseItems(R"({"bundles":[{"hash":"x"}]})"));
}

class BundleCacheTest : public ::testing::Test {
protected:
    // Declared before m_dir, which is initialised from it; members are set up in the order of
    // their declaration.
    TempDir m_temp{"tovanest-bundle-cache"};
    const fs::path m_dir = m_temp.path();
};

TEST_F(BundleCacheTest, NamesCannotEscapeTheCacheFolder) {
    // The file name is the last part of the address, after the query and fragment are cut, with
    // slashes and backslashes both separating. The percent sign becomes an underscore and is never
    // decoded, so "%2e%2e" gives "_2e_2e" and not "..". A last part that is ".." gives an empty
    // name.
    const std::pair<const char*, const char*> fileNames[] = {
        {"https://cdn.example.com/release/android/12/ui/ui_hud", "ui_hud"},
        {"https://cdn.example.com/x/ui_hud?v=3#top", "ui_hud"},
        {"ui/ui_hud", "ui_hud"},
        {"https://cdn.example.com/a/..", ""},
        {"https://cdn.example.com/a/%2e%2e", "_2e_2e"},
        {"..\\..\\evil", "evil"},
        {"", ""},
    };
    for (const auto& [url, name] : fileNames) EXPECT_EQ(BundleCache::fileNameOf(url), name) << url;
    // Hash folders are in lower case, so the case of a hash does not matter. In "../../x" each of
    // the six dots and slashes becomes an underscore, while ".." on its own gives nothing.
    EXPECT_EQ(BundleCache::hashFolderOf("ABCdef0123"), "abcdef0123");
    EXPECT_EQ(BundleCache::hashFolderOf("../../x"), "______x");
    EXPECT_EQ(BundleCache::hashFolderOf(".."), "");

    BundleCache cache((m_dir / "bundle-cache").string());
    // A hash full of parent steps is stored under its cleaned name, not refused. The walk below
    // then checks that everything on disk lies under bundle-cache.
    const auto stored = cache.store("https://cdn/x/ui_hud", "../../../outside", "bytes");
    ASSERT_TRUE(stored.ok) << stored.error;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir)) {
        const std::string path = fs::relative(entry.path(), m_dir).generic_string();
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(path.rfind("bundle-cache", 0), 0u) << path;
    }
    // An address or a hash that cleans down to nothing must be refused, as it names no place of
    // its own in the cache.
    EXPECT_FALSE(cache.store("https://cdn/x/..", "abc", "bytes").ok);
    EXPECT_FALSE(cache.store("https://cdn/x/ui_hud", "", "bytes").ok);
    // Only the file name and the hash identify a version. Another host and an upper-case hash
    // still find the bytes stored above.
    EXPECT_TRUE(cache.isVersionCached("https://other/ui_hud", "../../../OUTSIDE"));
}

TEST_F(BundleCacheTest, VersionsAreKeptAndCleared) {
    BundleCache cache((m_dir / "bundle-cache").string());
    // Each version's content is its own hash, so a read shows which version came back.
    for (const char* hash : {"aaaa", "bbbb", "cccc"}) ASSERT_TRUE(cache.store("https://cdn/r/ui/ui_hud", hash, hash).ok);
    ASSERT_TRUE(cache.store("https://cdn/r/ui/ui_shop", "aaaa", "shop").ok);
    EXPECT_EQ(cache.read("https://cdn/r/ui/ui_hud", "BBBB").value_or(""), "bbbb");

    // The caller passes a bundle name here and full addresses elsewhere; both reduce to "ui_hud".
    // Only the version named is kept.
    auto kept = cache.clearOtherCachedVersions("ui/ui_hud", "bbbb");
    ASSERT_TRUE(kept.ok) << kept.error;
    EXPECT_FALSE(cache.isVersionCached("https://cdn/r/ui/ui_hud", "aaaa"));
    EXPECT_TRUE(cache.isVersionCached("https://cdn/r/ui/ui_hud", "bbbb"));
    EXPECT_FALSE(cache.isVersionCached("https://cdn/r/ui/ui_hud", "cccc"));
    EXPECT_TRUE(cache.isVersionCached("https://cdn/r/ui/ui_shop", "aaaa"));  // other bundles untouched
    // Clearing a bundle that was never cached counts as success, so callers need not check first.
    EXPECT_TRUE(cache.clearOtherCachedVersions("never_cached", "x").ok);

    ASSERT_TRUE(cache.clearAllCachedVersions("ui_hud").ok);
    EXPECT_FALSE(cache.isVersionCached("https://cdn/r/ui/ui_hud", "bbbb"));
    EXPECT_TRUE(cache.isVersionCached("https://cdn/r/ui/ui_shop", "aaaa"));
    // This name reduces to nothing and must fail, since without a name the target would no longer
    // be a single bundle.
    EXPECT_FALSE(cache.clearAllCachedVersions("..").ok);

    // Clearing everything removes the cache folder itself but must leave its parent in place.
    ASSERT_TRUE(cache.clearCache().ok);
    EXPECT_FALSE(cache.isVersionCached("https://cdn/r/ui/ui_shop", "aaaa"));
    EXPECT_FALSE(fs::exists(m_dir / "bundle-cache"));
    EXPECT_TRUE(fs::exists(m_dir));
}

}  // namespace
}  // namespace platform
