// The content version check, hot and forced upgrades, pre-downloads and the start-up clean-up of
// the content manager; end to end over a loopback content server.
#include <gtest/gtest.h>

#include "content/BundleStructure.h"
#include "content/GameBundleManager.h"
#include "platform/bundles/BundleService.h"
#include "platform/bundles/Bundles.h"
#include "platform/bundles/TextAsset.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/text/Md5.h"
#include "tests/content/ContentTestSupport.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;
using platform::Prefs;
using platform::RuleUse;
using platform::ScriptedAnswer;
using testing::ContentHost;
using testing::FixtureDir;
using testing::ReadFile;
using testing::ServerBundle;

// The upgrade base carries no build number, while the release base ends in one. It is 1 here
// because ContentHost runs without an application object.
const std::string kUpgrade = "https://cdn-a.test/upgrade/android/";
const std::string kRelease = "https://cdn-a.test/release/android/1/";

// Computed from the fixture's bytes, so the expected hashes follow the fixture when it is packed
// again. ReadFile gives empty text for a file it can't open, so a mistyped bundle name shows up as
// a hash mismatch and not as a read error.
std::string Hash(const std::string& version, const std::string& bundle) { return platform::Md5::hex(ServerBundle(version, bundle)); }

// Wraps the check so that its end can be seen from outside: the flag is set when DetectVersion has
// run to its end, whichever way it went. The flag must outlive the routine.
platform::Routine RunCheck(bool* done) {
    co_await GameBundleManager::DetectVersion();
    *done = true;
}

// The hot and force texts go between the brackets as they are, so callers pass names already
// quoted and separated by commas; an empty text gives an empty list. The result stands on one
// line, as the manager requires of a configuration.
std::string Config(int upgradeVersion, int minVersion, int maxVersion, const std::string& hot, const std::string& force,
                   int structure = 0) {
    return "{\"upgradeVersion\":" + std::to_string(upgradeVersion) + ",\"minVersion\":" + std::to_string(minVersion) +
           ",\"maxVersion\":" + std::to_string(maxVersion) + ",\"upgradeBundles\":[" + hot + "],\"forceBundles\":[" + force +
           "],\"upgradeBundleStructureVersion\":" + std::to_string(structure) + "}";
}

// Scripted answers stand in for the server, and each reported check result is collected in
// results. A test sets up its answers first, then calls Check, then looks at the results, the
// stored values and the requests sent.
class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Init();
        GameBundleManager::OnGetUpgradeResult.Add([this](UpgradeResult r) { results.push_back(r); });
    }
    // A new start of the manager on the same runtime: stored values, captured log and sent
    // requests all stay. Reset drops the subscribers, so the result listener has to be added
    // again.
    void Reinit() {
        GameBundleManager::Reset();
        host.Init();
        GameBundleManager::OnGetUpgradeResult.Add([this](UpgradeResult r) { results.push_back(r); });
    }
    // The answer serves a single request, so a test that checks twice calls this again before the
    // second check.
    void ServeConfig(const ScriptedAnswer& answer) { host.Scripted().on("GET", kUpgrade + "upgrade_config.json", answer); }
    void ServeManifest() {
        host.Scripted().on("GET", kUpgrade + "Android", ScriptedAnswer::respond(200, ServerBundle("v2", "Android")));
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on to
    // its own expectations.
    void Check() {
        bool done = false;
        host.Run(RunCheck(&done));
        ASSERT_TRUE(host.PumpUntil([&] { return done; }, 30));
    }
    // Counts exact matches of the whole address among the requests of the current runtime.
    size_t RequestsTo(const std::string& url) {
        size_t n = 0;
        for (const auto& r : host.Scripted().requests()) n += r.url == url ? 1 : 0;
        return n;
    }

    ContentHost host;
    std::vector<UpgradeResult> results;
};

TEST_F(UpgradeTest, VersionCheckOutcomes) {
    struct Case {
        const char* what;
        std::string config;  // "" with a failing fetch when fetchFails
        bool fetchFails;
        bool serveManifest;
        int storedVersion;
        // Empty means that no result may be reported at all, which is how an unusable
        // configuration or a failed manifest fetch ends.
        std::vector<UpgradeResult> results;
        int versionAfter;
        std::vector<std::string> hot;
        std::vector<std::string> force;
        std::string error;  // an error line expected in the log
    };
    // The build number is 1, so the range 1 to 1 holds it and 2 to 5 does not. The text [1,2]
    // passes the one-line test and fails later in parsing, hence its "config error" line where the
    // two-line text gives "config false".
    const std::vector<Case> cases = {
        {"both ends of the range are inclusive", Config(3, 1, 1, "\"datas/gamedatas\"", ""), false, true, 2,
         {UpgradeResult::HotUpgrade}, 3, {"datas/gamedatas"}, {}, ""},
        {"content already this version", Config(3, 1, 1, "\"datas/gamedatas\"", ""), false, true, 3,
         {UpgradeResult::VersionNoMatch}, 3, {}, {}, ""},
        {"build below the range", Config(3, 2, 5, "\"datas/gamedatas\"", ""), false, true, 0,
         {UpgradeResult::VersionNoMatch}, 0, {}, {}, ""},
        {"config on two lines", "{\n\"upgradeVersion\":3}", false, true, 0, {}, 0, {}, {},
         "Asset bunble server config false! config text:{\n\"upgradeVersion\":3}"},
        {"config that is no object", "[1,2]", false, true, 0, {}, 0, {}, {}, "Asset bunble server config error! config text:[1,2]"},
        {"empty config", "", false, true, 0, {}, 0, {}, {}, ""},
        {"config fetch fails", "", true, true, 0, {UpgradeResult::NetError}, 0, {}, {}, ""},
        {"only forced bundles", Config(4, 1, 1, "", "\"ui/ui_other\""), false, true, 0, {UpgradeResult::ForceUpgrade}, 4, {},
         {"ui/ui_other"}, ""},
        {"both lists", Config(4, 1, 1, "\"datas/gamedatas\"", "\"ui/ui_other\""), false, true, 0,
         {UpgradeResult::ForceAndHotUpgrade}, 4, {"datas/gamedatas"}, {"ui/ui_other"}, ""},
        {"unsafe and unknown names are refused", Config(4, 1, 1, "\"../../etc/passwd\",\"ui/unknown\",\"datas/gamedatas\"", ""),
         false, true, 0, {UpgradeResult::HotUpgrade}, 4, {"datas/gamedatas"}, {},
         "Upgrade refused for unknown or unsafe bundle name:../../etc/passwd"},
        {"manifest fetch fails: the version is not taken", Config(4, 1, 1, "\"datas/gamedatas\"", ""), false, false, 1, {}, 1, {},
         {}, "HTTP/1.1 404 Not Found:" + kUpgrade + "Android"},
    };
    for (const auto& c : cases) {
        // Cleared before the restart, so that the manager starts without versions or lists from
        // the row before. The restart also empties the captured log, so an error found below
        // belongs to this row.
        Prefs::deleteAll();
        host.Restart();
        Reinit();
        results.clear();
        // Has to come after the start and before the check, which compares this number with the
        // one offered: 2 against 3 upgrades, 3 against 3 does not.
        GameBundleManager::SetLocalBundleVersionNum(c.storedVersion);
        ServeConfig(c.fetchFails ? ScriptedAnswer::respond(500, "down") : ScriptedAnswer::respond(200, c.config));
        if (c.serveManifest) ServeManifest();
        else host.Scripted().on("GET", kUpgrade + "Android", ScriptedAnswer::respond(404));
        // A finished download would take its entry off the hot list, so the downloads are left
        // unanswered while the lists are compared.
        host.Scripted().on("GET", kUpgrade + "*", ScriptedAnswer::never(), RuleUse::Repeat);  // the downloads wait
        Check();
        host.Step();  // hot downloads are sent by the next step of the manager
        EXPECT_EQ(results, c.results) << c.what;
        EXPECT_EQ(GameBundleManager::LocalBundleVersionNum(), c.versionAfter) << c.what;
        std::vector<std::string> hot;
        // The address is the upgrade base plus the bundle name, and the hash must be that of the
        // v2 file, not of the packaged v1 one.
        for (const auto& item : GameBundleManager::HotUpgradeBundleVersions().values) {
            hot.push_back(item.bundle);
            EXPECT_EQ(item.url, kUpgrade + item.bundle) << c.what;
            EXPECT_EQ(item.hash128, Hash("v2", item.bundle)) << c.what;
        }
        std::vector<std::string> force;
        for (const auto& item : GameBundleManager::ForceUpgradeBundleVersions().values) force.push_back(item.bundle);
        EXPECT_EQ(hot, c.hot) << c.what;
        EXPECT_EQ(force, c.force) << c.what;
        // Each row with a hot list ends up with datas/gamedatas in it, so one request is due.
        // Forced bundles are only listed by the check; their download waits for StartForceUpgrade.
        EXPECT_EQ(RequestsTo(kUpgrade + "datas/gamedatas"), c.hot.empty() ? 0u : 1u) << c.what << ": only hot bundles download now";
        EXPECT_EQ(RequestsTo(kUpgrade + "ui/ui_other"), 0u) << c.what;
        if (!c.error.empty()) {
            EXPECT_TRUE(Log::contains(LogLevel::Error, c.error)) << c.what;
        }
    }
}

TEST_F(UpgradeTest, AnEmptyHotListLeavesTheStoredOneAlone) {
    ServeConfig(ScriptedAnswer::respond(200, Config(1, 1, 1, "\"datas/gamedatas\"", "")));
    ServeManifest();
    // Left unanswered so that the entry is still in the stored list at the second check.
    host.Scripted().on("GET", kUpgrade + "datas/gamedatas", ScriptedAnswer::never());
    Check();
    const std::string stored = Prefs::getString("UpgradeBundleVersions");
    // Makes sure there is a list to keep; otherwise the later comparison could pass with two empty
    // texts.
    ASSERT_NE(stored.find("datas/gamedatas"), std::string::npos);
    // The first check took content version 1, so this one has to offer 2 to get as far as the
    // lists.
    ServeConfig(ScriptedAnswer::respond(200, Config(2, 1, 1, "", "\"ui/ui_other\"")));
    ServeManifest();
    Check();
    EXPECT_EQ(Prefs::getString("UpgradeBundleVersions"), stored);
    EXPECT_TRUE(GameBundleManager::HotUpgradeBundleVersions().Empty()) << "the list in memory was rebuilt";
}

TEST_F(UpgradeTest, ANewerLayoutIsStoredForTheNextStart) {
    const std::string layout = ReadFile(FixtureDir("v2") + "/resources/Data/BundleStructure.json");
    // Layout version 4 is offered while the stored layout number is still 0, so the check fetches
    // the layout and ends there, without building lists or reporting a result.
    ServeConfig(ScriptedAnswer::respond(200, Config(2, 1, 1, "\"datas/gamedatas\"", "", 4)));
    host.Scripted().on("GET", kUpgrade + "BundleStructure.json", ScriptedAnswer::respond(200, layout));
    Check();
    EXPECT_TRUE(results.empty());
    // The text is stored exactly as it arrived, not written out again from the parsed layout.
    EXPECT_EQ(Prefs::getString("UpgradedBundleStructure"), layout);
    EXPECT_EQ(Prefs::getInt("NeedClearLocalBundleVersion", 0), 1);
    EXPECT_EQ(GameBundleManager::LocalBundleStructureVersionNum(), 4);
    EXPECT_EQ(GameBundleManager::LocalBundleVersionNum(), 0) << "the content version waits for the next check";
    EXPECT_EQ(BundleStructure::Instance().Version, 3) << "the layout in use stays until the next start";

    // Next start: the local list is rebuilt with the new layout; the check goes on to the lists.
    Prefs::setString("LocalBundleVersions", "{\"values\":[]}");
    // An empty local list was stored just before, so the four entries found below can only come
    // from the rebuild that the stored flag asks for. The flag has to be gone afterwards, or each
    // start would rebuild again.
    Reinit();
    EXPECT_FALSE(Prefs::hasKey("NeedClearLocalBundleVersion"));
    EXPECT_EQ(BundleStructure::Instance().Version, 4);
    EXPECT_EQ(GameBundleManager::LocalBundleVersions().values.size(), 4u);
    // The same configuration as before, but the stored layout number is now 4 as well, so the
    // check passes the layout step and reaches the bundle lists.
    ServeConfig(ScriptedAnswer::respond(200, Config(2, 1, 1, "\"datas/gamedatas\"", "", 4)));
    ServeManifest();
    host.Scripted().on("GET", kUpgrade + "datas/gamedatas", ScriptedAnswer::never());
    Check();
    EXPECT_EQ(results, std::vector<UpgradeResult>{UpgradeResult::HotUpgrade});

    // A layout text that does not read is not stored.
    Prefs::deleteAll();
    // With the stored values gone the layout number is 0 again, so the offered 9 counts as newer
    // and the layout is asked for.
    Reinit();
    results.clear();
    ServeConfig(ScriptedAnswer::respond(200, Config(2, 1, 1, "", "", 9)));
    // A page sent with status 200 is the awkward case: the fetch succeeds and only parsing can
    // tell that this is no layout. Neither the text nor the number 9 may be kept.
    host.Scripted().on("GET", kUpgrade + "BundleStructure.json", ScriptedAnswer::respond(200, "<html>"));
    Check();
    EXPECT_FALSE(Prefs::hasKey("UpgradedBundleStructure"));
    EXPECT_EQ(GameBundleManager::LocalBundleStructureVersionNum(), 0);
}

TEST_F(UpgradeTest, HotUpgradeDownloadsIntoTheCacheAndUpdatesTheLocalList) {
    struct Case {
        const char* what;
        std::vector<std::string> backups;
        bool firstServerFails;
        bool wrongBytesFirst;
    };
    // The three rows share one outcome: the v2 bundle is cached, the local list names its hash and
    // one completion is reported. They differ in the server and the number of requests it takes.
    const Case cases[] = {
        {"straight", {}, false, false},
        {"first server down: the backup's upgrade base", {"https://cdn-b.test"}, true, false},
        {"bytes that do not match are retried and never cached", {}, false, true},
    };
    for (const auto& c : cases) {
        Prefs::deleteAll();
        host.Restart();
        host.Init("https://cdn-a.test", c.backups);  // the restart dropped every subscription
        int completes = 0;
        GameBundleManager::OnHotUpgradeComplete.Add([&] { ++completes; });
        ServeConfig(ScriptedAnswer::respond(200, Config(1, 1, 1, "\"datas/gamedatas\"", "")));
        ServeManifest();
        const std::string v2 = ServerBundle("v2", "datas/gamedatas");
        // Repeats, so it goes on answering this address and the good answer added below for the
        // same one is not reached.
        if (c.firstServerFails)
            host.Scripted().on("GET", kUpgrade + "datas/gamedatas", ScriptedAnswer::connectionError("down"), RuleUse::Repeat);
        // A whole and readable bundle, but the v1 one, so its hash is not the one in the v2
        // manifest. It serves one request, and the retry then gets the v2 bytes.
        if (c.wrongBytesFirst)
            host.Scripted().on("GET", kUpgrade + "datas/gamedatas", ScriptedAnswer::respond(200, ServerBundle("v1", "datas/gamedatas")));
        host.Scripted().on("GET", kUpgrade + "datas/gamedatas", ScriptedAnswer::respond(200, v2));
        host.Scripted().on("GET", "https://cdn-b.test/upgrade/android/datas/gamedatas", ScriptedAnswer::respond(200, v2));
        Check();
        ASSERT_TRUE(host.PumpUntil([&] { return completes > 0; }, 200)) << c.what;
        // Some frames more, so that a second completion would be counted.
        host.Step(3);
        EXPECT_EQ(completes, 1) << c.what;
        const std::string url = c.firstServerFails ? "https://cdn-b.test/upgrade/android/datas/gamedatas" : kUpgrade + "datas/gamedatas";
        EXPECT_EQ(GameBundleManager::LocalBundleVersions().Find("datas/gamedatas")->hash128, Hash("v2", "datas/gamedatas")) << c.what;
        EXPECT_TRUE(GameBundleManager::HotUpgradeBundleVersions().Empty()) << c.what;
        ASSERT_NE(GameBundleManager::CacheBundleVersions().Find("datas/gamedatas"), nullptr) << c.what;
        // The cache is keyed by address and hash together, so the entry must name the server that
        // really delivered the bytes. With the address of the failed one, a later lookup would
        // miss.
        EXPECT_EQ(GameBundleManager::CacheBundleVersions().Find("datas/gamedatas")->url, url) << c.what;
        EXPECT_TRUE(platform::Bundles::isVersionCached(url, Hash("v2", "datas/gamedatas"))) << c.what;
        EXPECT_FALSE(GameBundleManager::HasLoaded("datas/gamedatas")) << c.what << ": an upgrade loads nothing";
        if (c.firstServerFails) {
            // The first server is tried four times before the backup gets its turn.
            EXPECT_EQ(RequestsTo(kUpgrade + "datas/gamedatas"), 4u) << c.what;
        }
        if (c.wrongBytesFirst) {
            // One request for the wrong bytes and one for the right ones.
            EXPECT_EQ(RequestsTo(kUpgrade + "datas/gamedatas"), 2u) << c.what;
        }
    }
}

// A loaded bundle keeps its content while its upgrade downloads; the next load takes the new one.
TEST_F(UpgradeTest, ALoadedBundleIsUpgradedUnderItsUsers) {
    bool loaded = false;
    // No server answer is set up yet, so this load comes from the package and holds the v1
    // content.
    GameBundleManager::LoadBundle("datas/gamedatas", true).OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
    ASSERT_TRUE(host.PumpUntil([&] { return loaded; }, 20));
    bool hotDone = false;
    GameBundleManager::OnHotUpgradeComplete.Add([&] { hotDone = true; });
    ServeConfig(ScriptedAnswer::respond(200, Config(1, 1, 1, "\"datas/gamedatas\"", "")));
    ServeManifest();
    host.Scripted().on("GET", kUpgrade + "datas/gamedatas", ScriptedAnswer::respond(200, ServerBundle("v2", "datas/gamedatas")));
    Check();
    ASSERT_TRUE(host.PumpUntil([&] { return hotDone; }, 60));
    // The v2 bytes are in the cache by now, yet the open bundle still gives its old text.
    EXPECT_EQ(GameBundleManager::GetTextAsset("version")->text(), "datas v1");

    // The bundle must be unloaded first, since the new content is taken up by a fresh load. The
    // flag is set back as well, or the wait below would end at once on the old value.
    GameBundleManager::UnLoad("datas/gamedatas");
    loaded = false;
    GameBundleManager::LoadBundle("datas/gamedatas", true).OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
    ASSERT_TRUE(host.PumpUntil([&] { return loaded; }, 20));
    EXPECT_EQ(GameBundleManager::GetTextAsset("version")->text(), "datas v2");
    EXPECT_EQ(GameBundleManager::GetLoadedBundle("datas/gamedatas")->GetHash128(), Hash("v2", "datas/gamedatas"));
}

TEST_F(UpgradeTest, AHotUpgradeAnsweredNotFoundFallsBackToTheNormalLoad) {
    ServeConfig(ScriptedAnswer::respond(200, Config(1, 1, 1, "\"datas/gamedatas\"", "")));
    ServeManifest();
    host.Scripted().on("GET", kUpgrade + "datas/gamedatas", ScriptedAnswer::respond(404));
    Check();
    // A successful hot upgrade leaves the bundle unloaded. After a 404 it is handed to the normal
    // load instead, so here it ends up loaded.
    ASSERT_TRUE(host.PumpUntil([] { return GameBundleManager::HasLoaded("datas/gamedatas"); }, 60));
    EXPECT_TRUE(GameBundleManager::HotUpgradeBundleVersions().Empty());
    EXPECT_EQ(GameBundleManager::GetTextAsset("version")->text(), "datas v1") << "the packaged copy";
    // A 404 is taken as final, unlike a connection error, which is tried again.
    EXPECT_EQ(RequestsTo(kUpgrade + "datas/gamedatas"), 1u);
}

// The forced upgrade always ends in exactly one of its two callbacks, and only once.
TEST_F(UpgradeTest, TheForcedUpgradeAlwaysCompletesOnce) {
    const std::string hash = Hash("v2", "ui/ui_other");
    const std::string url = kUpgrade + "ui/ui_other";
    struct Case {
        const char* what;
        ScriptedAnswer answer;
        bool cachedBefore;
        int completes;
        int errors;
        std::string otherText;  // what ui/ui_other holds at the next start
    };
    // In each row completes and errors add up to 1. The 500 answer in the cached row would make
    // any download fail, so its completion shows that none was needed.
    const Case cases[] = {
        {"downloaded", ScriptedAnswer::respond(200, ServerBundle("v2", "ui/ui_other")), false, 1, 0, "other v2"},
        {"already cached: nothing to start", ScriptedAnswer::respond(500), true, 1, 0, "other v2"},
        {"not found: the normal load replaces it", ScriptedAnswer::respond(404), false, 1, 0, "other v1"},
        {"failing everywhere", ScriptedAnswer::connectionError("down"), false, 0, 1, "other v1"},
    };
    for (const auto& c : cases) {
        Prefs::deleteAll();
        host.Restart();
        // Writes the forced list straight into the stored values, as an earlier check would have
        // left it. It has to be there before Init.
        BundleVersion forced;
        forced.values.push_back({"ui/ui_other", hash, url, {}});
        forced.Store("ForceBundleVersions");
        host.Init();
        if (c.cachedBefore) {
            // Stored under the same address and hash as the forced entry; with either one
            // different the bundle would count as missing.
            ASSERT_TRUE(platform::BundleService::current().cache().store(url, hash, ServerBundle("v2", "ui/ui_other")).ok);
        }
        host.Scripted().on("GET", url, c.answer, RuleUse::Repeat);
        ASSERT_TRUE(GameBundleManager::DetectForceUpgrade()) << c.what;
        int completes = 0;
        int errors = 0;
        GameBundleManager::StartForceUpgrade([&] { ++completes; }, [&](const GameBundleManager::RequestList&) { ++errors; });
        EXPECT_EQ(completes, 0) << c.what << ": never inside the call";
        // Waits for the sum, so that either ending stops the wait. The frames after it would
        // reveal a second call.
        ASSERT_TRUE(host.PumpUntil([&] { return completes + errors > 0; }, 200)) << c.what;
        host.Step(5);
        EXPECT_EQ(completes, c.completes) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
        EXPECT_FALSE(GameBundleManager::OnForceUpgradeComplete.HasSubscriber()) << c.what << ": one-shot";
        EXPECT_FALSE(GameBundleManager::OnErrorHappen.HasSubscriber()) << c.what << ": one-shot";

        // A later failure on the home screen does not reach the start-up callbacks.
        host.Scripted().on("GET", kRelease + "ui/ui_shop", ScriptedAnswer::respond(404));
        bool failed = false;
        // A listener of this test's own, to know when the shop load has failed. The counters must
        // not move with it, which shows that the start-up callbacks are no longer subscribed.
        GameBundleManager::OnErrorHappen.Add([&](const GameBundleManager::RequestList&) { failed = true; });
        GameBundleManager::LoadBundle("ui/ui_shop", true).Start();
        ASSERT_TRUE(host.PumpUntil([&] { return failed; }, 60)) << c.what;
        EXPECT_EQ(completes + errors, 1) << c.what;

        GameBundleManager::UnLoad("ui/ui_other");
        // The restart starts a new runtime on the same data folder, so what loads next shows what
        // was really kept: v2 if the upgrade reached the cache, otherwise the packaged v1.
        host.Restart();
        host.Init();
        bool loaded = false;
        GameBundleManager::LoadBundle("ui/ui_other", true).OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        ASSERT_TRUE(host.PumpUntil([&] { return loaded; }, 60)) << c.what;
        EXPECT_EQ(GameBundleManager::GetTextAsset("other")->text(), c.otherText) << c.what;
    }
}

TEST_F(UpgradeTest, PreDownloadFetchesOnlyWhatIsMissing) {
    host.Scripted().on("GET", kRelease + "ui/ui_shop", ScriptedAnswer::respond(200, ServerBundle("v1", "ui/ui_shop")));
    bool rulesAsked = false;
    // The first value of the pair says whether the rule applies. It is false here, so this rule's
    // list must not be used.
    GameBundleManager::RegisterPreDownloadRule([] { return std::make_pair(false, std::vector<std::string>{"ui/ui_shop"}); });
    GameBundleManager::RegisterPreDownloadRule([&] {
        rulesAsked = true;
        return std::make_pair(true, std::vector<std::string>{"ui/unknown", "ui/ui_shop"});
    });
    std::vector<std::string> before;
    // The second argument is empty for a pre-download. If a function were passed, the recorded
    // text would end in " with action" and the comparison below would fail.
    GameBundleManager::OnBeforeDownload.Add([&](IBundleRequestState& r, std::function<void()> next) {
        before.push_back(r.GetBundleName() + (next ? " with action" : ""));
    });
    GameBundleManager::StartPreDownload("Room");
    EXPECT_TRUE(rulesAsked);
    // The second rule names two bundles, and the log line counts both, but the unknown one is
    // dropped before a request is made.
    ASSERT_EQ(GameBundleManager::DownloadingRequests().size(), 1u);
    EXPECT_EQ(GameBundleManager::DownloadingRequests()[0]->GetGroup(), "Room");
    EXPECT_TRUE(Log::contains(LogLevel::Info, "<color=red>PreDownload rule2 2 bundle to download</color>"));
    ASSERT_TRUE(host.PumpUntil([] { return GameBundleManager::CacheBundleVersions().Find("ui/ui_shop") != nullptr; }, 30));
    EXPECT_EQ(before, std::vector<std::string>{"ui/ui_shop"});
    EXPECT_FALSE(GameBundleManager::HasLoaded("ui/ui_shop"));
    host.Step(2);

    // Cached now (and loaded, and queued, in turn): nothing more to fetch.
    EXPECT_EQ(&GameBundleManager::DownloadBundle("ui/ui_shop"), &BundleRequest::Empty());
    bool fromCache = false;
    GameBundleManager::LoadBundle("ui/ui_shop", true)
        .OnComplete([&](IBundleRequestState& r) { fromCache = r.GetState() == BundleRequestKind::CacheLoad; })
        .Start();
    // Asked while the load is still under way, before any further frame has run.
    EXPECT_EQ(&GameBundleManager::DownloadBundle("ui/ui_shop"), &BundleRequest::Empty());
    ASSERT_TRUE(host.PumpUntil([&] { return fromCache; }, 30));
    // Still the one request of the pre-download: the load was served from the cache.
    EXPECT_EQ(RequestsTo(kRelease + "ui/ui_shop"), 1u);
    EXPECT_TRUE(GameBundleManager::ExistInLocal("ui/ui_shop"));
    EXPECT_TRUE(GameBundleManager::ExistInLocal("ui/ui_main")) << "shipped";
}

TEST(UpgradeStartTest, AnAppUpdateDropsStaleContent) {
    ContentHost host;
    host.Init();  // the first install: local list from the package
    // A copy, because the list it comes from is replaced further down. It is the hash of the
    // packaged file, against which the cache entries are judged after the update.
    const std::string dataHash = GameBundleManager::LocalBundleVersions().Find("datas/gamedatas")->hash128;
    BundleVersion cache;
    // The two cache entries differ in what matters here: the first has the package's hash and must
    // survive, the second has the v2 hash and must go.
    cache.values.push_back({"datas/gamedatas", dataHash, kRelease + "datas/gamedatas", {}});
    cache.values.push_back({"ui/ui_other", Hash("v2", "ui/ui_other"), kUpgrade + "ui/ui_other", {}});
    cache.Store("ServerBundleVersions");
    BundleVersion stale;
    stale.values.push_back({"datas/gamedatas", Hash("v2", "datas/gamedatas"), kUpgrade + "datas/gamedatas", {}});
    stale.Store("LocalBundleVersions");
    stale.Store("UpgradeBundleVersions");
    Prefs::setInt("LocalBundleVersionNum", 7);
    Prefs::setInt("LocalBundleStructureVersionNum", 4);
    Prefs::setString("UpgradedBundleStructure", "{\"Bunldes\":[],\"Version\":4}");
    Prefs::setInt("Bundle_AgreeUpgrade", 1);
    // Real bytes behind the second entry, so the test can tell that the cached file is removed
    // along with its line in the list.
    ASSERT_TRUE(platform::BundleService::current().cache().store(kUpgrade + "ui/ui_other", Hash("v2", "ui/ui_other"),
                                                                 ServerBundle("v2", "ui/ui_other")).ok);
    host.Restart();
    // Set before Init, which does the clean-up; the restart itself leaves this state alone.
    App::installState = App::InstallState::Upgrade;
    host.Init();
    for (const char* key : {"LocalBundleVersionNum", "UpgradeBundleVersions", "UpgradedBundleStructure"})
        EXPECT_FALSE(Prefs::hasKey(key)) << key;
    EXPECT_EQ(Prefs::getInt("LocalBundleStructureVersionNum", 0), 4) << "kept";
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::getInt("Bundle_AgreeUpgrade", -1), 0);
    EXPECT_FALSE(GameBundleManager::AgreeUpgrade());
    EXPECT_EQ(GameBundleManager::LocalBundleVersions().Find("datas/gamedatas")->hash128, dataHash) << "rebuilt from the package";
    EXPECT_NE(GameBundleManager::CacheBundleVersions().Find("datas/gamedatas"), nullptr) << "same hash as the package";
    EXPECT_EQ(GameBundleManager::CacheBundleVersions().Find("ui/ui_other"), nullptr) << "another hash";
    EXPECT_FALSE(platform::Bundles::isVersionCached(kUpgrade + "ui/ui_other", Hash("v2", "ui/ui_other")));
    EXPECT_EQ(BundleStructure::Instance().Bunldes.size(), 4u) << "the built-in layout again";
}

// ---- end to end over HTTP ----

platform::Routine ForceUpgrade(bool* done) {
    // The error callback does nothing, so a failed upgrade leaves the flag false and the caller's
    // wait runs out, which fails the test.
    GameBundleManager::StartForceUpgrade([done] { *done = true; }, [](const GameBundleManager::RequestList&) {});
    // There is nothing to await, and this statement is what makes the function a coroutine that
    // the runner can start.
    co_return;
}

TEST(ContentServerTest, UpgradesArriveOverHttpAndLoadFromTheCacheAfterARestart) {
    platform::LoopbackServer server;
    // The same server plays both roles: the release path holds the v1 files for build 1 and the
    // upgrade path the v2 files. A loaded text therefore tells which path its bundle came from.
    server.serveDirectory("/release/android/1/", FixtureDir("v1") + "/server");
    server.serveDirectory("/upgrade/android/", FixtureDir("v2") + "/server");
    const std::string config = Config(2, 1, 1, "\"datas/gamedatas\"", "\"ui/ui_other\"", 4);
    // The configuration is made by the test and is no file of the fixture's server folder, so it
    // needs a route of its own. The same goes for the layout, which lies among the fixture's
    // resources.
    server.route("GET", "/upgrade/android/upgrade_config.json", [&](const platform::LoopbackRequest&) {
        return platform::LoopbackResponse{200, {}, config, "application/json"};
    });
    const std::string layout = ReadFile(FixtureDir("v2") + "/resources/Data/BundleStructure.json");
    server.route("GET", "/upgrade/android/BundleStructure.json", [&](const platform::LoopbackRequest&) {
        return platform::LoopbackResponse{200, {}, layout, "application/json"};
    });

    ContentHost host(platform::TransportKind::Curl);
    std::vector<UpgradeResult> results;
    auto start = [&] {
        host.Init(server.baseUrl());
        GameBundleManager::OnGetUpgradeResult.Add([&](UpgradeResult r) { results.push_back(r); });
    };
    // Gives the outcome back, so that the ASSERT stands in the test body and can stop the test.
    // The wait uses the default limits, as real sockets need longer than scripted answers.
    auto check = [&] {
        bool done = false;
        host.Run(RunCheck(&done));
        return host.PumpUntil([&] { return done; });
    };

    // First start, empty cache: the newer layout is fetched and kept for the next start.
    start();
    EXPECT_TRUE(GameBundleManager::CacheBundleVersions().Empty());
    ASSERT_TRUE(check());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Prefs::getString("UpgradedBundleStructure"), layout);

    // Second start: the lists are built; the hot upgrade downloads at once.
    host.Restart();
    start();
    bool hotDone = false;
    // Subscribed before the check, because the hot download may already finish while the check is
    // being waited for.
    GameBundleManager::OnHotUpgradeComplete.Add([&] { hotDone = true; });
    ASSERT_TRUE(check());
    EXPECT_EQ(results, std::vector<UpgradeResult>{UpgradeResult::ForceAndHotUpgrade});
    ASSERT_TRUE(host.PumpUntil([&] { return hotDone; }));
    EXPECT_EQ(GameBundleManager::LocalBundleVersionNum(), 2);

    // Third start: the forced upgrade runs before anything else.
    host.Restart();
    start();
    // Nothing was checked in this start: the forced list was stored by the one before.
    ASSERT_TRUE(GameBundleManager::DetectForceUpgrade());
    bool forceDone = false;
    host.Run(ForceUpgrade(&forceDone));
    ASSERT_TRUE(host.PumpUntil([&] { return forceDone; }));

    // Fourth start: both upgraded bundles come out of the versioned cache, no request sent.
    host.Restart();
    start();
    // Taken after the start and before the loads, so any request the two loads send would change
    // the count.
    const size_t served = server.requests().size();
    int loaded = 0;
    for (const char* bundle : {"datas/gamedatas", "ui/ui_other"}) {
        GameBundleManager::LoadBundle(bundle, true)
            .OnComplete([&](IBundleRequestState& r) {
                EXPECT_EQ(r.GetState(), BundleRequestKind::CacheLoad);
                ++loaded;
            })
            .Start();
    }
    ASSERT_TRUE(host.PumpUntil([&] { return loaded == 2; }));
    EXPECT_EQ(server.requests().size(), served);
    EXPECT_EQ(GameBundleManager::GetTextAsset("version")->text(), "datas v2");
    EXPECT_EQ(GameBundleManager::GetTextAsset("other")->text(), "other v2");

    // A bundle the app does not ship comes from the release path.
    bool shop = false;
    GameBundleManager::LoadBundle("ui/ui_shop", true).OnComplete([&](IBundleRequestState&) { shop = true; }).Start();
    ASSERT_TRUE(host.PumpUntil([&] { return shop; }));
    // The newest request must be the shop bundle's, under the release path with the build number,
    // not under the upgrade path.
    EXPECT_EQ(server.requests().back().path, "/release/android/1/ui/ui_shop");
    EXPECT_EQ(GameBundleManager::GetTextAsset("shop_title")->text(), "shop title");
}

}  // namespace
}  // namespace tovanest
