// Asset lookup, loading, unloading, request queues and retries of the content manager.
#include "content/GameBundleManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/BundleStructure.h"
#include "platform/bundles/Bundles.h"
#include "platform/bundles/TextAsset.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"
#include "platform/text/Md5.h"
#include "tests/content/ContentTestSupport.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;
using platform::RuleUse;
using platform::ScriptedAnswer;
using testing::ContentHost;
using testing::ServerBundle;

// The trailing slash belongs to the value: rules and expected URLs are built as `kRelease +
// bundle`, and names such as ui/ui_shop carry no leading slash.
const std::string kRelease = "https://cdn-a.test/release/android/1/";

// GameBundleManager is reached through static calls, so what a test loads, queues or subscribes
// sits in shared state and not in this fixture. A test that needs a second clean start within its
// own body has to call Reset and Init again, as the retry test does.
class GameBundleManagerTest : public ::testing::Test {
protected:
    // Init without arguments names no backup servers. Tests about backups call Init again with the
    // chosen server first and the list of backups second.
    void SetUp() override { host.Init(); }

    // Loads a bundle to the end; true when its completion callback ran.
    bool Load(const std::string& bundle, bool atlases = true) {
        // A refused load never runs its callbacks, so for a bundle that is already queued, already
        // loaded or unknown this returns false once the pump has used up its limit of 60. Callers
        // therefore unload a bundle before they load it a second time.
        bool done = false;
        GameBundleManager::LoadBundle(bundle, atlases).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        host.PumpUntil([&] { return done; }, 60);
        return done;
    }
    // Answers with the v1 bytes, whose MD5 is the hash in the packaged list, so the download
    // passes the hash check; v2 bytes under the same URL would be refused. Repeat keeps the rule
    // in force after the first request.
    void ServeRelease(const std::string& bundle) {
        host.Scripted().on("GET", kRelease + bundle, ScriptedAnswer::respond(200, ServerBundle("v1", bundle)), RuleUse::Repeat);
    }
    size_t RequestsTo(const std::string& prefix) {
        size_t n = 0;
        // rfind with start position 0 can match only at the very beginning of the URL, so this is
        // a starts-with test. A request with something appended after the bundle name is counted
        // too.
        for (const auto& r : host.Scripted().requests())
            if (r.url.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    ContentHost host;
};

// The packaged hashes are compared with the MD5 of the v1 server files. That equality is what lets
// a bundle missing from the package be fetched from the server and still be checked against its
// packaged hash.
TEST_F(GameBundleManagerTest, InitBuildsTheLocalListFromThePackagedManifest) {
    const auto& local = GameBundleManager::LocalBundleVersions();
    ASSERT_EQ(local.values.size(), 4u);
    for (const auto& item : local.values) {
        EXPECT_EQ(item.hash128, platform::Md5::hex(ServerBundle("v1", item.bundle))) << item.bundle;
        // An empty url marks an entry of the packaged list; entries of the cache list carry the
        // full release URL they were fetched from.
        EXPECT_TRUE(item.url.empty());
    }
    // The unload test relies on this dependency: unloading ui/ui_main has to clear the object
    // cache of ui/ui_shop.
    EXPECT_EQ(local.Find("ui/ui_shop")->dependencies, std::vector<std::string>{"ui/ui_main"});
    EXPECT_TRUE(platform::Prefs::hasKey("LocalBundleVersions"));
    // The two atlases are main and main_low, which the atlas tests tell apart by the width of a
    // sprite.
    EXPECT_EQ(BundleStructure::Instance().GetBundle("ui/ui_main")->atlas.size(), 2u);
}

TEST_F(GameBundleManagerTest, PackagedBundleLoadsAndHandsOutAssetsByName) {
    std::vector<std::string> order;
    // The manager-wide event and the request's own callback write to one list, so the comparison
    // below fixes their order: the event comes before OnComplete.
    GameBundleManager::OnBundleComplete.Add([&](IBundleRequestState& r) { order.push_back("event " + r.GetBundleName()); });
    GameBundleManager::LoadBundle("ui/ui_main", false)
        .OnStart([&](IBundleRequestState& r) { order.push_back("start " + r.GetBundleName()); })
        .OnComplete([&](IBundleRequestState& r) {
            order.push_back("complete " + r.GetBundleName());
            EXPECT_FLOAT_EQ(r.GetProgress(), 1.0f);
            EXPECT_EQ(r.GetState(), BundleRequestKind::Local);
            EXPECT_FALSE(r.IsDownloading());
        })
        .Start();
    // The pump waits for HasLoaded and not for the callback, so two more frames are stepped before
    // the order and the emptied queue are checked.
    ASSERT_TRUE(host.PumpUntil([] { return GameBundleManager::HasLoaded("ui/ui_main"); }, 10));
    host.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"start ui/ui_main", "event ui/ui_main", "complete ui/ui_main"}));

    auto text = GameBundleManager::GetTextAsset("Main_Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "main text");
    // Names are matched without regard to case: Main_Text, MAIN_TEXT and main_text all reach the
    // same asset.
    EXPECT_EQ(GameBundleManager::GetResBundle("MAIN_TEXT"), "ui/ui_main");
    // Naming the bundle explicitly and searching by asset name alone end in the same cache, hence
    // the comparison of the handles themselves and not of their text.
    EXPECT_EQ(GameBundleManager::GetAsset<platform::TextAsset>("ui/ui_main", "main_text"), text) << "same cached object";
    // Cached as a text: asked as another kind it answers none and is forgotten, then loads again.
    EXPECT_EQ(GameBundleManager::GetAsset<platform::Sprite>("main_text"), nullptr);
    EXPECT_NE(GameBundleManager::GetTextAsset("main_text"), nullptr);
    EXPECT_EQ(GameBundleManager::GetTextAsset("no_such_asset"), nullptr);

    Log::clear();
    // Asking for an asset of a bundle that is not loaded does not trigger a load. It answers none
    // and logs an error with both names.
    EXPECT_EQ(GameBundleManager::GetAsset<platform::TextAsset>("ui/ui_other", "other"), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Bundle ui/ui_other not loaded! Asset:other"));
    EXPECT_TRUE(GameBundleManager::LoadingRequests().empty()) << "the queue empties once all completed";
}

// Three refusals are covered: already queued, already loaded and not in the version list. Each
// hands back one shared empty request, so callers can chain OnStart, OnComplete and Start without
// a null check, and their callbacks are dropped.
TEST_F(GameBundleManagerTest, RefusedLoadsAnswerTheEmptyRequest) {
    ASSERT_TRUE(Load("datas/gamedatas"));
    host.Step();  // the drained loading queue empties
    // LoadBundle puts the request into the queue by itself, before Start, which is why the second
    // call for the same bundle is already refused.
    GameBundleManager::LoadBundle("ui/ui_main", true);  // queued, not started yet
    struct Case {
        std::string bundle;
        std::string message;
    };
    // The queued bundle has to be the first case. The frames stepped at the end of each round let
    // the queue move, and after them ui/ui_main would no longer be sure to be waiting.
    const Case cases[] = {
        {"ui/ui_main", "Bundle:ui/ui_main 已在请求队列!"},
        {"datas/gamedatas", "Bundle:datas/gamedatas 已经装载成功!"},
        {"ui/unknown", "BundleVersionItem is null:ui/unknown"},
    };
    for (const auto& c : cases) {
        Log::clear();
        int calls = 0;
        IBundleRequestAction& request = GameBundleManager::LoadBundle(c.bundle, true);
        request.OnStart([&](IBundleRequestState&) { ++calls; }).OnComplete([&](IBundleRequestState&) { ++calls; }).Start();
        // Compares addresses: it must be the shared empty request itself and not an equal one.
        EXPECT_EQ(&request, &BundleRequest::Empty()) << c.bundle;
        EXPECT_TRUE(Log::contains(LogLevel::Error, c.message)) << c.bundle;
        host.Step(3);
        EXPECT_EQ(calls, 0) << c.bundle;
    }
}

TEST_F(GameBundleManagerTest, AConditionThatFailsDropsTheRequestSilently) {
    int calls = 0;
    GameBundleManager::LoadBundle("ui/ui_main", true)
        .OnCondition([] { return false; })
        .OnStart([&](IBundleRequestState&) { ++calls; })
        .OnComplete([&](IBundleRequestState&) { ++calls; })
        .Start();
    // Checked before any frame is stepped: the request that LoadBundle queued is gone by the time
    // Start returns, so a failed condition does not block a later load of the same bundle.
    EXPECT_TRUE(GameBundleManager::LoadingRequests().empty());
    host.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(GameBundleManager::HasLoaded("ui/ui_main"));
}

// Both bundles contain an asset with the key "shared". The load order decides the owner, and the
// later bundle loads successfully but leaves the key alone, with just an Info line to tell of it.
TEST_F(GameBundleManagerTest, TheFirstBundleOwnsADuplicateKeyUntilItIsUnloaded) {
    ASSERT_TRUE(Load("ui/ui_main"));
    Log::clear();
    ASSERT_TRUE(Load("datas/gamedatas"));
    EXPECT_TRUE(Log::contains(LogLevel::Info, "名称不唯一,已存在 ui/main/shared.txt"));
    EXPECT_EQ(GameBundleManager::GetResBundle("shared"), "ui/ui_main");
    EXPECT_EQ(GameBundleManager::GetTextAsset("shared")->text(), "shared in main");

    GameBundleManager::UnLoad("ui/ui_main");
    // Unloading the owner does not pass the key on. Although datas/gamedatas is still loaded and
    // holds its own copy, a lookup by name alone now finds nothing.
    EXPECT_EQ(GameBundleManager::GetResBundle("shared"), "") << "the second bundle's key was never registered";
    EXPECT_EQ(GameBundleManager::GetTextAsset("shared"), nullptr);
    EXPECT_TRUE(GameBundleManager::HasLoaded("datas/gamedatas"));
    Log::clear();
    // Unloading a bundle that is already gone is harmless and leaves an Info line.
    GameBundleManager::UnLoad("ui/ui_main");
    EXPECT_TRUE(Log::contains(LogLevel::Info, "<color=red>ui/ui_main</color> has been unloaded!"));
}

TEST_F(GameBundleManagerTest, UnloadingDestroysAssetsAndClearsTheCachesOfDependants) {
    // This bundle comes from the release server, while ui/ui_main and ui/ui_other load without a
    // scripted answer. The dependency therefore has to work across both sources.
    ServeRelease("ui/ui_shop");
    ASSERT_TRUE(Load("ui/ui_main"));
    ASSERT_TRUE(Load("ui/ui_shop"));
    ASSERT_TRUE(Load("ui/ui_other"));
    auto mainText = GameBundleManager::GetTextAsset("main_text");
    // These lookups fill the object caches of both bundles. Without them the zero expected for
    // ui/ui_shop after the unload would hold from the start and prove nothing.
    ASSERT_NE(GameBundleManager::GetPrefab("shop_window"), nullptr);
    ASSERT_NE(GameBundleManager::GetTextAsset("other"), nullptr);
    // Raw pointers are enough here, since neither of these two bundles is unloaded before the last
    // use of the pointers.
    BundleAsset* shop = GameBundleManager::GetLoadedBundle("ui/ui_shop");
    BundleAsset* other = GameBundleManager::GetLoadedBundle("ui/ui_other");
    ASSERT_GT(shop->CachedObjectCount(), 0u);

    GameBundleManager::UnLoad("ui/ui_main");
    // The handle taken before the unload compares equal to null once its object is destroyed, so
    // code that kept an asset can detect that its bundle has gone.
    EXPECT_EQ(mainText, nullptr) << "destroyed with its bundle";
    EXPECT_EQ(GameBundleManager::GetTextAsset("main_text"), nullptr);
    EXPECT_EQ(shop->CachedObjectCount(), 0u) << "ui/ui_shop depends on ui/ui_main";
    EXPECT_EQ(other->CachedObjectCount(), 1u) << "ui/ui_other does not";
    EXPECT_EQ(platform::Bundles::findLoaded("ui/ui_main"), nullptr);
    EXPECT_TRUE(Load("ui/ui_main")) << "an unloaded bundle loads again";
}

// Atlases: which ones a load stores, by quality and by the way they are asked for.
TEST_F(GameBundleManagerTest, SpriteAtlasesFollowTheQualitySetting) {
    // App::Instance is pointed at this local object, so it must be set back to null before the
    // test returns; the last statement does that.
    App lowEnd;
    lowEnd.isLowDevice = true;
    struct Case {
        const char* what;
        bool highQuality;
        bool autoLoad;
        bool loadAllAfterwards;
        std::vector<std::string> atlases;
        float coinWidth;  // of the sprite GetSprite finds; 0: none
    };
    // The icon is 8 wide in main and 4 wide in main_low. Loading atlases together with the bundle
    // stores both at high quality, and the width of 8 shows that main then answers. Loading them
    // afterwards stores just the one for the quality, and low quality stores main_low either way.
    const Case cases[] = {
        {"high, with the load", true, true, false, {"main", "main_low"}, 8},
        {"high, none asked", true, false, false, {}, 0},
        {"high, all afterwards", true, false, true, {"main"}, 8},
        {"low, all afterwards", false, false, true, {"main_low"}, 4},
        {"low, with the load", false, true, false, {"main_low"}, 4},
    };
    for (const auto& c : cases) {
        // No App instance at all counts as high quality.
        App::Instance = c.highQuality ? nullptr : &lowEnd;
        ASSERT_TRUE(Load("ui/ui_main", c.autoLoad)) << c.what;
        if (c.loadAllAfterwards) GameBundleManager::LoadBundleSpriteAtlas("ui/ui_main");
        EXPECT_EQ(GameBundleManager::GetLoadedBundle("ui/ui_main")->AtlasNames(), c.atlases) << c.what;
        auto coin = GameBundleManager::GetSprite("icon_coin");
        if (c.coinWidth == 0) {
            EXPECT_EQ(coin, nullptr) << c.what;
        } else {
            ASSERT_NE(coin, nullptr) << c.what;
            EXPECT_EQ(coin->name(), "icon_coin");
            EXPECT_FLOAT_EQ(coin->rect().width, c.coinWidth) << c.what;
        }
        // Needed for the next round as well: a bundle that is still loaded would be refused, and
        // Load would return false.
        GameBundleManager::UnLoad("ui/ui_main");
        EXPECT_EQ(coin, nullptr) << c.what << ": sprite copies go with their bundle";
    }
    App::Instance = nullptr;
}

// Asking for one atlas by name is separate from asking for all of them. Once main is stored, the
// call for all adds nothing, and main_low arrives only through LoadUnloadBundleSpriteAtlas, which
// fills in what is still missing.
TEST_F(GameBundleManagerTest, SingleAtlasLoadsAndMissingAtlases) {
    ASSERT_TRUE(Load("ui/ui_main", false));
    GameBundleManager::LoadBundleSpriteAtlas("ui/ui_main", "main");
    GameBundleManager::LoadBundleSpriteAtlas("ui/ui_main");  // one is loaded already: nothing
    EXPECT_EQ(GameBundleManager::GetLoadedBundle("ui/ui_main")->AtlasNames(), std::vector<std::string>{"main"});
    GameBundleManager::LoadUnloadBundleSpriteAtlas("ui/ui_main");
    EXPECT_EQ(GameBundleManager::GetLoadedBundle("ui/ui_main")->AtlasNames(), (std::vector<std::string>{"main", "main_low"}));
    Log::clear();
    GameBundleManager::LoadBundleSpriteAtlas("ui/ui_main", "nope");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "图集[nope]不存在请检查 BundleStructure.json !"));
    // A blank name answers none, just like a name that belongs to an asset which is not a sprite.
    EXPECT_EQ(GameBundleManager::GetSprite(" "), nullptr);
    EXPECT_EQ(GameBundleManager::GetSprite("main_text"), nullptr) << "a key with no sprite in any atlas";
}

TEST_F(GameBundleManagerTest, SevenQueuedRequestsAdvanceFivePerFrame) {
    // The answer never comes, so every request that is sent keeps its slot for the whole test.
    // That makes the limit of five visible, and the hashes given below are never compared.
    host.Scripted().on("GET", "https://cdn-a.test/*", ScriptedAnswer::never(), RuleUse::Repeat);
    // Create queues a request by itself, without LoadBundle or Start, so the made-up names b1 to
    // b7 need no entry in the version list.
    std::vector<std::shared_ptr<BundleRequest>> requests;
    for (int i = 1; i <= 7; ++i)
        requests.push_back(BundleRequest::Create("b" + std::to_string(i), kRelease + "b" + std::to_string(i),
                                                 std::string(32, 'a'), BundleRequestKind::RemoteLoad, false));
    host.Step();
    // Indexes 0 to 4, which are b1 to b5, are sent in the first frame; b6 and b7 wait for a free
    // slot.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(requests[i]->HasSendRequest(), i < 5) << i;
    EXPECT_EQ(host.Scripted().requests().size(), 5u);
    EXPECT_TRUE(GameBundleManager::IsRemoteLoading());
    // The downloading queue has slots of its own.
    auto download = BundleRequest::Create("d1", kRelease + "d1", std::string(32, 'a'), BundleRequestKind::Download, false);
    host.Step();
    EXPECT_TRUE(download->HasSendRequest());
    EXPECT_FALSE(requests[5]->HasSendRequest()) << "the first five are still running";
    EXPECT_TRUE(GameBundleManager::IsDownloading());
    EXPECT_TRUE(GameBundleManager::IsDownloadingBundle("d1"));
    EXPECT_FALSE(GameBundleManager::IsDownloadingBundle("b1")) << "not in the downloading queue";
    EXPECT_FLOAT_EQ(GameBundleManager::GetProgress(BundleRequestKind::Download), 0.0f);
    // With no request of the kind there is nothing to average, and the answer is 0 and not 1, so a
    // caller cannot read it as finished.
    EXPECT_FLOAT_EQ(GameBundleManager::GetProgress(BundleRequestKind::HotUpgrade), 0.0f) << "none of that kind";
    const std::string dump = GameBundleManager::DumpInfo("");
    // The line break is part of the search text, so b1 cannot be matched by a longer name that
    // begins with it.
    EXPECT_NE(dump.find("Loading b1\n"), std::string::npos);
    EXPECT_EQ(dump.find("Loading b6\n"), std::string::npos) << "not sent yet";
    EXPECT_NE(dump.find("DownLoading d1\n"), std::string::npos);
}

// A release load that keeps failing: four tries on the chosen server, three on each backup, then
// one failure for good, reported once both queues are idle.
TEST_F(GameBundleManagerTest, FailingReleaseLoadsRetryOnEveryBackupThenFailForGood) {
    struct Case {
        const char* what;
        ScriptedAnswer answer;
    };
    // The second case answers with status 200 but with v2 bytes, while the packaged list expects
    // the v1 hash. A wrong hash must therefore go through the same retries as a server that cannot
    // be reached.
    const Case cases[] = {
        {"connection error", ScriptedAnswer::connectionError("Could not connect")},
        {"bytes that do not match the hash", ScriptedAnswer::respond(200, ServerBundle("v2", "ui/ui_main"))},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset manager, and the rules and the request log are cleared as
        // well. Otherwise the requests of the first case would add to the counts of the second.
        GameBundleManager::Reset();
        host.Init("https://cdn-a.test", {"https://cdn-b.test", "https://cdn-c.test"});
        host.Scripted().clearRules();
        host.Scripted().clearLog();
        for (const char* server : {"https://cdn-a.test/*", "https://cdn-b.test/*", "https://cdn-c.test/*"})
            host.Scripted().on("GET", server, c.answer, RuleUse::Repeat);
        int bundleErrors = 0;
        std::vector<size_t> reported;
        GameBundleManager::OnBundleErrorHappen.Add([&](IBundleRequestState&) { ++bundleErrors; });
        GameBundleManager::OnErrorHappen.Add([&](const GameBundleManager::RequestList& list) { reported.push_back(list.size()); });
        bool completed = false;
        Log::clear();
        GameBundleManager::LoadBundle("ui/ui_shop", true).OnComplete([&](IBundleRequestState&) { completed = true; }).Start();
        // The limit is far above that of the other tests because ten requests have to fail one
        // after another: 4 on the first server, then 3 on each of the two backups.
        ASSERT_TRUE(host.PumpUntil([&] { return !reported.empty(); }, 400)) << c.what;
        // Five more frames after the report would reveal a late retry or a second report, which
        // the exact counts below would then catch.
        host.Step(5);
        EXPECT_EQ(RequestsTo("https://cdn-a.test/release/android/1/ui/ui_shop"), 4u) << c.what;
        EXPECT_EQ(RequestsTo("https://cdn-b.test/release/android/1/ui/ui_shop"), 3u) << c.what;
        EXPECT_EQ(RequestsTo("https://cdn-c.test/release/android/1/ui/ui_shop"), 3u) << c.what;
        EXPECT_TRUE(Log::contains(LogLevel::Error, "auto retry faile!ui/ui_shop state:RemoteLoad")) << c.what;
        EXPECT_TRUE(Log::contains(LogLevel::Error, "bundle ui/ui_shop change cdn to:https://cdn-c.test")) << c.what;
        // Nine of the ten failures lead to another try and stay silent here; the event is raised
        // for the last one alone.
        EXPECT_EQ(bundleErrors, 1) << c.what;
        EXPECT_EQ(reported, std::vector<size_t>{1}) << c.what;
        EXPECT_FALSE(completed) << c.what;
        EXPECT_FALSE(GameBundleManager::HasLoaded("ui/ui_shop")) << c.what;
        EXPECT_EQ(GameBundleManager::CacheBundleVersions().Find("ui/ui_shop"), nullptr) << c.what << ": nothing cached";
        EXPECT_FALSE(platform::Bundles::isVersionCached(kRelease + "ui/ui_shop",
                                                        GameBundleManager::LocalBundleVersions().Find("ui/ui_shop")->hash128));
    }
}

// The requests are made with Create because LoadBundle would refuse the second one for a bundle
// already in the queue. Both fail together, and the two failures must leave one retry copy with a
// count of 1, not two copies.
TEST_F(GameBundleManagerTest, TwoFailuresOfOneBundleInOneFrameRetryOnce) {
    host.Scripted().on("GET", kRelease + "twin", ScriptedAnswer::connectionError("down"), RuleUse::Repeat);
    for (int i = 0; i < 2; ++i)
        BundleRequest::Create("twin", kRelease + "twin", std::string(32, 'a'), BundleRequestKind::RemoteLoad, false)->Start();
    ASSERT_TRUE(host.PumpUntil([] { return GameBundleManager::LoadingRequests().size() == 1; }, 10));
    EXPECT_EQ(GameBundleManager::LoadingRequests()[0]->GetRetryCount(), 1);
    EXPECT_FALSE(GameBundleManager::LoadingRequests()[0]->HasSendRequest()) << "the copy waits for its turn";
}

TEST_F(GameBundleManagerTest, AReleaseLoadAnsweredNotFoundFailsAtOnce) {
    // A backup is configured on purpose: without one, the absence of a request to a backup would
    // say nothing.
    host.Init("https://cdn-a.test", {"https://cdn-b.test"});
    host.Scripted().on("GET", "https://cdn-a.test/*", ScriptedAnswer::respond(404, "gone"), RuleUse::Repeat);
    std::vector<size_t> reported;
    GameBundleManager::OnErrorHappen.Add([&](const GameBundleManager::RequestList& list) { reported.push_back(list.size()); });
    GameBundleManager::LoadBundle("ui/ui_shop", true).Start();
    ASSERT_TRUE(host.PumpUntil([&] { return !reported.empty(); }, 60));
    // Counts requests to any server, so a try on cdn-b would show up here too. A 404 is final,
    // unlike a connection error or a wrong hash.
    EXPECT_EQ(host.Scripted().requests().size(), 1u) << "no retry, no backup";
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Remote load error! Server not found bundle:ui/ui_shop"));
}

TEST_F(GameBundleManagerTest, AReleaseLoadSucceedsAndIsCachedForTheNextLoad) {
    ServeRelease("ui/ui_shop");
    // Starts at -1, a value no progress report gives, so the final 1 also proves that the event
    // was raised.
    double lastRatio = -1;
    GameBundleManager::OnBundleProgressChange.Add([&](IBundleRequestState&, float ratio) { lastRatio = ratio; });
    ASSERT_TRUE(Load("ui/ui_shop"));
    EXPECT_FLOAT_EQ(static_cast<float>(lastRatio), 1.0f);
    const BundleVersionItem* cached = GameBundleManager::CacheBundleVersions().Find("ui/ui_shop");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->url, kRelease + "ui/ui_shop");
    EXPECT_EQ(GameBundleManager::GetTextAsset("shop_title")->text(), "shop title");

    // The bundle must be unloaded first, or the next load would be refused as already loaded. The
    // server rule stays in force, so a second download would succeed unnoticed; the cleared
    // request log and the request's state are what prove that the cache answered.
    GameBundleManager::UnLoad("ui/ui_shop");
    host.Scripted().clearLog();
    bool fromCache = false;
    GameBundleManager::LoadBundle("ui/ui_shop", true)
        .OnComplete([&](IBundleRequestState& r) { fromCache = r.GetState() == BundleRequestKind::CacheLoad; })
        .Start();
    ASSERT_TRUE(host.PumpUntil([&] { return GameBundleManager::HasLoaded("ui/ui_shop"); }, 10));
    host.Step(2);
    EXPECT_TRUE(fromCache);
    EXPECT_TRUE(host.Scripted().requests().empty());
}

// A packaged bundle file that cannot be read is fetched from the release path with its packaged
// hash, after the shell had its say through OnBeforeDownload.
TEST(GameBundleManagerPackagedTest, AMissingPackagedFileComesFromTheReleasePath) {
    // Works on a copy because a packaged file is deleted below, and the shared fixture has to stay
    // whole for the other tests. The directory is declared before the host, so it is destroyed
    // after it.
    platform::TempDir copy("tovanest-content-copy");
    std::filesystem::copy(testing::FixtureDir("v1"), copy.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.path() / "packaged" / "ui" / "ui_other");
    ContentHost host(platform::TransportKind::Scripted, copy.path().string());
    host.Init();
    host.Scripted().on("GET", kRelease + "ui/ui_other", ScriptedAnswer::respond(200, ServerBundle("v1", "ui/ui_other")));
    std::function<void()> proceed;
    GameBundleManager::OnBeforeDownload.Add([&](IBundleRequestState& r, std::function<void()> next) {
        EXPECT_EQ(r.GetState(), BundleRequestKind::RemoteLoad);
        // The continue action is stored and never called, yet the load completes: in this case the
        // handler is told of the download but does not hold it back.
        proceed = std::move(next);
    });
    bool done = false;
    GameBundleManager::LoadBundle("ui/ui_other", true).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
    ASSERT_TRUE(host.PumpUntil([&] { return done; }, 60));
    EXPECT_TRUE(proceed) << "a continue action was offered";
    EXPECT_TRUE(Log::contains(LogLevel::Info, "Load from server：<color=green>" + kRelease + "ui/ui_other</color>"));
    EXPECT_EQ(GameBundleManager::GetTextAsset("other")->text(), "other v1");
    // The downloaded bundle carries the packaged hash, so it counts as the same version as the
    // file it replaces.
    EXPECT_EQ(GameBundleManager::GetLoadedBundle("ui/ui_other")->GetHash128(),
              GameBundleManager::LocalBundleVersions().Find("ui/ui_other")->hash128);
}

TEST_F(GameBundleManagerTest, DiagnosticsKeepThirtyInnerErrorLines) {
    for (int i = 0; i < 40; ++i) GameBundleManager::LogInnerError("line " + std::to_string(i));
    const std::string dump = GameBundleManager::DumpInfo("extra");
    EXPECT_NE(dump.find("extra\n"), std::string::npos);
    EXPECT_NE(dump.find("line 29\n"), std::string::npos);
    EXPECT_EQ(dump.find("line 30"), std::string::npos);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Dump:extra"));
}

}  // namespace
}  // namespace tovanest
