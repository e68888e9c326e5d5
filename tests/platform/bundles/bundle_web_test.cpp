// getBundle through the versioned cache, on the scripted transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bundles/Bundles.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Md5.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "platform/web/WebRequest.h"
#include "tests/platform/bundles/FixtureContent.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string rather
// than an error, which is why the first test asserts that the shop bundle is not empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The last path segment, ui_shop, is also the folder name that this URL gets in the cache.
const std::string kUrl = "https://cdn.test/release/android/12/ui/ui_shop";

class BundleWebTest : public ::testing::Test {
protected:
    // Sends a versioned request and runs the host until it is done or the limit of 10 is reached.
    // The request is returned in either case, so callers check its result.
    std::shared_ptr<WebRequest> fetch(const std::string& url, const std::string& hash) {
        auto request = Web::getBundle(url, hash)->send();
        EXPECT_TRUE(m_host.pumpUntil([&] { return request->isDone(); }, 10));
        return request;
    }

    TestHost m_host{fixtureOptions()};
    const std::string m_shop = readFile(kFixtureServer + "ui/ui_shop");
    // Must stay declared after m_shop, since members are initialized in declaration order and the
    // hash is computed from those bytes.
    const std::string m_hash = Md5::hex(m_shop);
};

TEST_F(BundleWebTest, SecondFetchOfAVersionIsServedFromTheCache) {
    ASSERT_FALSE(m_shop.empty());
    // The rule repeats, so a second network request would be answered too. Only the request count
    // can therefore show that the cache was used.
    Web::scripted().on("GET", kUrl, ScriptedAnswer::respond(200, m_shop), RuleUse::Repeat);
    EXPECT_FALSE(Bundles::isVersionCached(kUrl, m_hash));

    auto first = fetch(kUrl, m_hash);
    ASSERT_EQ(first->result(), WebResult::Success) << first->error();
    Ref<Bundle> bundle = first->bundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->name(), "ui/ui_shop");
    EXPECT_NE(bundle->loadAsset<TextAsset>("shop_title"), nullptr);
    EXPECT_TRUE(Bundles::isVersionCached(kUrl, m_hash));
    EXPECT_EQ(Web::scripted().requests().size(), 1u);
    // The name has to be free before the second fetch can load the same bundle again.
    bundle->unload(true);

    auto second = Web::getBundle(kUrl, m_hash)->send();
    // Taken after sending and before stepping, so the check below proves that a cached answer
    // still takes exactly one frame and never completes inside send().
    const int64_t sentFrame = m_host.runtime().frameCount();
    EXPECT_FALSE(second->isDone());
    m_host.step();
    ASSERT_TRUE(second->isDone());
    EXPECT_EQ(second->doneFrame(), sentFrame + 1);
    EXPECT_EQ(second->result(), WebResult::Success) << second->error();
    // A cached answer reports the full bundle size as well, although nothing came over the
    // network.
    EXPECT_EQ(second->downloadedBytes(), static_cast<int64_t>(m_shop.size()));
    ASSERT_NE(second->bundle(), nullptr);
    EXPECT_EQ(second->bundle()->name(), "ui/ui_shop");
    EXPECT_EQ(Web::scripted().requests().size(), 1u);  // no second request went out
}

TEST_F(BundleWebTest, FailedAnswersGiveNoBundleAndAreNotCached) {
    struct Case {
        const char* what;
        ScriptedAnswer answer;
        WebResult result;
        const char* error;
    };
    const Case cases[] = {
        {"404", ScriptedAnswer::respond(404, "gone"), WebResult::ProtocolError, "HTTP/1.1 404 Not Found"},
        {"not a bundle", ScriptedAnswer::respond(200, "<html>oops</html>"), WebResult::DataProcessingError,
         "Not a valid bundle"},
        {"cut short", ScriptedAnswer::respond(200, m_shop.substr(0, m_shop.size() / 2)), WebResult::DataProcessingError,
         "Not a valid bundle"},
    };
    for (const auto& c : cases) {
        // All rows use the same URL, so each one scripts its answer right before its own fetch.
        Web::scripted().on("GET", kUrl, c.answer);
        auto request = fetch(kUrl, m_hash);
        EXPECT_EQ(request->result(), c.result) << c.what;
        EXPECT_EQ(request->error(), c.error) << c.what;
        EXPECT_EQ(request->bundle(), nullptr) << c.what;
        // Checked after every row, since an entry stored by a bad answer would be served to later
        // fetches of this version.
        EXPECT_FALSE(Bundles::isVersionCached(kUrl, m_hash)) << c.what;
        EXPECT_EQ(Bundles::findLoaded("ui/ui_shop"), nullptr) << c.what;
    }
}

TEST_F(BundleWebTest, UncachedFetchAndBrokenCacheFiles) {
    // getBundle(url) never touches the cache.
    Web::scripted().on("GET", kUrl, ScriptedAnswer::respond(200, m_shop), RuleUse::Repeat);
    // Without a hash there is no version to store under, so even a successful fetch must not
    // create the cache folder.
    auto plain = Web::getBundle(kUrl)->send();
    ASSERT_TRUE(m_host.pumpUntil([&] { return plain->isDone(); }, 10));
    ASSERT_EQ(plain->result(), WebResult::Success);
    EXPECT_FALSE(fs::exists(fs::path(m_host.dataDir()) / "bundle-cache"));
    plain->bundle()->unload(true);

    // A cached file that no longer reads as a bundle is dropped and fetched again.
    const fs::path cached = fs::path(m_host.dataDir()) / "bundle-cache" / "ui_shop" / m_hash / "bundle";
    fs::create_directories(cached.parent_path());
    std::ofstream(cached, std::ios::binary) << "broken";
    auto again = fetch(kUrl, m_hash);
    EXPECT_EQ(again->result(), WebResult::Success) << again->error();
    // One request for the uncached fetch and one for this one; had the broken file been accepted,
    // the count would still be 1.
    EXPECT_EQ(Web::scripted().requests().size(), 2u);
    // The new download also replaces the broken file, so the next fetch can use the cache.
    EXPECT_EQ(readFile(cached.string()), m_shop);
}

TEST_F(BundleWebTest, AFailedStoreIsOnlyLogged) {
    // A file where the cache folder should be makes every store fail.
    std::ofstream(fs::path(m_host.dataDir()) / "bundle-cache") << "in the way";
    Web::scripted().on("GET", kUrl, ScriptedAnswer::respond(200, m_shop));
    Log::clear();
    auto request = fetch(kUrl, m_hash);
    // The bundle is already in memory when storing fails, so the caller still gets it and the
    // failure shows only in the log.
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_NE(request->bundle(), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Failed to store bundle in cache"));
    EXPECT_FALSE(Bundles::isVersionCached(kUrl, m_hash));
}

TEST_F(BundleWebTest, ClearOtherCachedVersionsKeepsOneHash) {
    // The hash serves as the version key: the same bytes are stored under three keys, and only the
    // middle one is to survive.
    const std::string hashes[] = {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", m_hash, "cccccccccccccccccccccccccccccccc"};
    Web::scripted().on("GET", kUrl, ScriptedAnswer::respond(200, m_shop), RuleUse::Repeat);
    for (const auto& hash : hashes) {
        auto request = fetch(kUrl, hash);
        ASSERT_EQ(request->result(), WebResult::Success) << request->error();
        // Each pass loads a bundle with the same name, so the previous one has to be unloaded
        // first.
        request->bundle()->unload(true);
        EXPECT_TRUE(Bundles::isVersionCached(kUrl, hash));
    }
    // Given the full bundle name here and only its last segment in the call further down; both
    // reach the same cached versions.
    auto kept = Bundles::clearOtherCachedVersions("ui/ui_shop", m_hash);
    ASSERT_TRUE(kept.ok) << kept.error;
    EXPECT_FALSE(Bundles::isVersionCached(kUrl, hashes[0]));
    EXPECT_TRUE(Bundles::isVersionCached(kUrl, m_hash));
    EXPECT_FALSE(Bundles::isVersionCached(kUrl, hashes[2]));

    ASSERT_TRUE(Bundles::clearAllCachedVersions("ui_shop").ok);
    EXPECT_FALSE(Bundles::isVersionCached(kUrl, m_hash));
    ASSERT_TRUE(Bundles::clearCache().ok);
}

}  // namespace
}  // namespace platform
