// The content manager's stored lists under crashes. Every run of the manager happens in a forked
// copy of the test process, on a data folder of the parent's choosing, and is killed (SIGKILL) at a
// chosen SQLite file call: a newer layout is stored with its version or not at all, a downloaded
// upgrade leaves its list together with the local record taking its version, a cleared cache is
// cleared whole, and an app upgrade killed anywhere still drops the old build's content state at
// the next start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/BundleStructure.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "home/app/TovanestLoader.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Md5.h"
#include "platform/text/SystemRandom.h"
#include "platform/time/Clocks.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/WebService.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/framework/ForkedGameStart.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using platform::CrashingVfs;
using platform::ForkedWriter;
using platform::ScriptedAnswer;
using platform::StoreFiles;
using testing::FixtureDir;
using testing::ReadFile;
using testing::RoutineRunner;
using testing::ServerBundle;

const std::string kUpgrade = "https://cdn-a.test/upgrade/android/";

std::string Hash(const std::string& version, const std::string& bundle) { return platform::Md5::hex(ServerBundle(version, bundle)); }

std::string Config(int upgradeVersion, const std::string& hot, int structure) {
    return "{\"upgradeVersion\":" + std::to_string(upgradeVersion) + ",\"minVersion\":1,\"maxVersion\":1,\"upgradeBundles\":[" +
           hot + "],\"forceBundles\":[],\"upgradeBundleStructureVersion\":" + std::to_string(structure) + "}";
}

// Child side: a start of the content manager on the data folder, as ContentHost runs it (no
// application object, build 1, the packed fixture v1 as the app's content, scripted answers).
// The runtime is left to the process's end, as a killed process leaves it.
class ContentStart {
public:
    explicit ContentStart(const std::string& dataDir) {
        platform::registerPresentationAssetKinds();
        platform::Log::setCapture(true);
        platform::RuntimeOptions options;
        options.mode = platform::RunMode::Simulated;
        options.dataDir = dataDir;
        options.readOnlyDir = FixtureDir("v1");
        options.transport = platform::TransportKind::Scripted;
        m_runtime = new platform::Runtime(std::move(options));
        m_runtime->startup();
        m_runtime->registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        m_runner = &m_runtime->scene().createObject("Runner").addComponent<RoutineRunner>();
        Step();
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn-a.test");
    }

    void Serve(const std::string& url, std::string body) {
        m_runtime->service<platform::WebService>().scripted().on("GET", url, ScriptedAnswer::respond(200, std::move(body)));
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_runtime->step(1.0f / 60.0f);
    }
    // Frames until `done` holds (bounded); the child gives up with exit code 5 otherwise.
    void StepUntil(const std::function<bool()>& done, int frames = 200) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        if (!done()) ::_exit(5);
    }
    // The version check, to its end.
    void Check() {
        bool done = false;
        platform::startRoutine(*m_runner, [](bool* flag) -> platform::Routine {
            co_await GameBundleManager::DetectVersion();
            *flag = true;
        }(&done));
        StepUntil([&] { return done; });
    }

private:
    platform::Runtime* m_runtime = nullptr;
    RoutineRunner* m_runner = nullptr;
};

// Child side: the game goes on storing after the work under test, so some kills land after its
// commit.
void StoreSomethingElse() { platform::Prefs::setInt("SomethingElse", 1); }

// The stored texts by key, after the store reopened as the next start would reopen it, with the
// file checked sound.
std::map<std::string, std::string> Stored(const std::string& path) {
    std::map<std::string, std::string> stored;
    auto store = std::make_unique<platform::PrefsStore>(path);
    EXPECT_TRUE(store->persistent());
    StoreFiles::Look look(path);
    EXPECT_EQ(look.integrity(), "ok");
    for (const auto& row : look.prefs()) stored[row[0]] = row[2];
    store.reset();
    return stored;
}

std::string Text(const std::map<std::string, std::string>& stored, const std::string& key) {
    auto it = stored.find(key);
    return it == stored.end() ? "<absent>" : it->second;
}

// The kills of one test: `kills` file calls drawn from (from, to], each a kill before the call or
// a torn write.
struct Kill {
    uint64_t at;
    CrashingVfs::Fault fault;
};
std::vector<Kill> Kills(int seed, int kills, uint64_t from, uint64_t to) {
    std::vector<Kill> drawn;
    platform::SystemRandom dice(seed);
    for (int i = 0; i < kills; ++i) {
        const uint64_t at = from + 1 + static_cast<uint64_t>(dice.next(static_cast<int>(to - from)));
        drawn.push_back({at, dice.next(2) == 0 ? CrashingVfs::Fault::Kill : CrashingVfs::Fault::TornKill});
    }
    return drawn;
}

std::string Trace(size_t i, const Kill& kill, uint64_t to) {
    return "kill " + std::to_string(i) + (kill.fault == CrashingVfs::Fault::TornKill ? " (torn)" : "") + " at file call " +
           std::to_string(kill.at) + " of " + std::to_string(to);
}

// A run to its end in a child: the calls counted at its first confirmation and at its end.
template <class Work>
std::pair<uint64_t, uint64_t> Calls(Work&& work) {
    const auto full = ForkedWriter::run(std::forward<Work>(work), 0);
    EXPECT_TRUE(full.finished);
    EXPECT_FALSE(full.confirmed.empty());
    const uint64_t from = full.confirmed.empty() ? 0 : full.confirmed.front();
    EXPECT_GT(full.fileCalls, from);
    return {from, full.fileCalls};
}

// ---- a newer layout ----

// A start that finds a newer layout on the server stores its version, its text and the clearing
// of the local list together: a start never meets a version whose layout was not stored (it would
// never fetch that layout again).
TEST(GameBundleManagerCrash, ALayoutUpgradeKilledAnywhereStoresItsVersionWithItsLayout) {
    constexpr int kKills = 24;
    const std::string layout = ReadFile(FixtureDir("v2") + "/resources/Data/BundleStructure.json");
    ASSERT_FALSE(layout.empty());
    auto checkForLayout = [&](const std::string& dataDir) {
        ContentStart start(dataDir);
        ForkedWriter::confirm(CrashingVfs::calls());
        start.Serve(kUpgrade + "upgrade_config.json", Config(2, "\"datas/gamedatas\"", 4));
        start.Serve(kUpgrade + "BundleStructure.json", layout);
        start.Check();
        StoreSomethingElse();
    };
    // What the next start takes: the layout in use and the stored layout version.
    auto nextStart = [](const std::string& dataDir) {
        ContentStart start(dataDir);
        ForkedWriter::confirm(static_cast<uint64_t>(BundleStructure::Instance().Version));
        ForkedWriter::confirm(static_cast<uint64_t>(GameBundleManager::LocalBundleStructureVersionNum()));
    };
    uint64_t from = 0;
    uint64_t to = 0;
    {
        platform::TempDir dir("content-crash");
        StoreFiles::freshStore(dir.path());
        std::tie(from, to) = Calls([&] { checkForLayout(dir.path().string()); });
    }
    int upgraded = 0;
    const auto kills = Kills(8101, kKills, from, to);
    for (size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE(Trace(i, kills[i], to));
        platform::TempDir dir("content-crash");
        const std::string dataDir = dir.path().string();
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::run([&] { checkForLayout(dataDir); }, kills[i].at, kills[i].fault);
        ASSERT_TRUE(outcome.killed);

        const auto stored = Stored(path);
        const bool stores = stored.count("LocalBundleStructureVersionNum") > 0;
        upgraded += stores ? 1 : 0;
        EXPECT_EQ(Text(stored, "LocalBundleStructureVersionNum"), stores ? "4" : "<absent>");
        EXPECT_EQ(Text(stored, "UpgradedBundleStructure"), stores ? layout : "<absent>");
        EXPECT_EQ(Text(stored, "NeedClearLocalBundleVersion"), stores ? "1" : "<absent>");

        const auto next = ForkedWriter::run([&] { nextStart(dataDir); }, 0);
        ASSERT_TRUE(next.finished);
        EXPECT_EQ(next.confirmed, (std::vector<uint64_t>{stores ? 4u : 3u, stores ? 4u : 0u}))
            << "the layout in use, then the stored layout version";
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(upgraded, 0) << "some kills come after the commit";
    EXPECT_LT(upgraded, kKills) << "some kills come before it";
}

// ---- a downloaded upgrade ----

// The downloaded bundle leaves the list of pending upgrades in the same commit that makes its
// version the local one: it is either still pending (and downloads again) or in use, never
// dropped while the old version stays.
TEST(GameBundleManagerCrash, AHotUpgradeKilledAnywhereLeavesTheBundlePendingOrUpgraded) {
    constexpr int kKills = 24;
    const std::string oldHash = Hash("v1", "datas/gamedatas");
    const std::string newHash = Hash("v2", "datas/gamedatas");
    auto upgrade = [&](const std::string& dataDir) {
        ContentStart start(dataDir);
        start.Serve(kUpgrade + "upgrade_config.json", Config(2, "\"datas/gamedatas\"", 0));
        start.Serve(kUpgrade + "Android", ServerBundle("v2", "Android"));
        start.Serve(kUpgrade + "datas/gamedatas", ServerBundle("v2", "datas/gamedatas"));
        bool complete = false;
        GameBundleManager::OnHotUpgradeComplete.Add([&] { complete = true; });
        start.Check();
        ForkedWriter::confirm(CrashingVfs::calls());  // the lists are built; the download follows
        start.StepUntil([&] { return complete; });
        StoreSomethingElse();
    };
    uint64_t from = 0;
    uint64_t to = 0;
    {
        platform::TempDir dir("content-crash");
        StoreFiles::freshStore(dir.path());
        std::tie(from, to) = Calls([&] { upgrade(dir.path().string()); });
    }
    int applied = 0;
    const auto kills = Kills(8209, kKills, from, to);
    for (size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE(Trace(i, kills[i], to));
        platform::TempDir dir("content-crash");
        const std::string dataDir = dir.path().string();
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::run([&] { upgrade(dataDir); }, kills[i].at, kills[i].fault);
        ASSERT_TRUE(outcome.killed);

        const auto stored = Stored(path);
        const std::string local = Text(stored, "LocalBundleVersions");
        const bool inUse = local.find(newHash) != std::string::npos;
        EXPECT_NE(inUse, local.find(oldHash) != std::string::npos) << local;
        const bool pending = Text(stored, "UpgradeBundleVersions").find("datas/gamedatas") != std::string::npos;
        EXPECT_NE(pending, inUse) << "pending: " << Text(stored, "UpgradeBundleVersions") << "\nlocal: " << local;
        applied += inUse ? 1 : 0;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(applied, 0) << "some kills come after the commit";
    EXPECT_LT(applied, kKills) << "some kills come before it";
}

// ---- clearing the cache ----

TEST(GameBundleManagerCrash, AClearedCacheKilledAnywhereIsClearedWholeOrNotAtAll) {
    constexpr int kKills = 16;
    const std::vector<std::string> lists = {"LocalBundleVersions",    "LocalBundleVersionNum",   "UpgradeBundleVersions",
                                            "ForceBundleVersions",    "UpgradedBundleStructure", "ServerBundleVersions"};
    auto clear = [&](const std::string& dataDir) {
        ContentStart start(dataDir);
        BundleVersion pending;
        pending.values.push_back({"datas/gamedatas", Hash("v2", "datas/gamedatas"), kUpgrade + "datas/gamedatas", {}});
        for (const char* key : {"UpgradeBundleVersions", "ForceBundleVersions", "ServerBundleVersions"}) pending.Store(key);
        platform::Prefs::setString("UpgradedBundleStructure", ReadFile(FixtureDir("v2") + "/resources/Data/BundleStructure.json"));
        GameBundleManager::SetLocalBundleVersionNum(5);
        GameBundleManager::SetAgreeUpgrade(true);
        ForkedWriter::confirm(CrashingVfs::calls());
        GameBundleManager::ClearCache();
        StoreSomethingElse();
    };
    uint64_t from = 0;
    uint64_t to = 0;
    {
        platform::TempDir dir("content-crash");
        StoreFiles::freshStore(dir.path());
        std::tie(from, to) = Calls([&] { clear(dir.path().string()); });
    }
    int cleared = 0;
    const auto kills = Kills(8311, kKills, from, to);
    for (size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE(Trace(i, kills[i], to));
        platform::TempDir dir("content-crash");
        const std::string dataDir = dir.path().string();
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::run([&] { clear(dataDir); }, kills[i].at, kills[i].fault);
        ASSERT_TRUE(outcome.killed);

        const auto stored = Stored(path);
        const bool clears = Text(stored, "Bundle_AgreeUpgrade") == "0";
        EXPECT_EQ(Text(stored, "Bundle_AgreeUpgrade"), clears ? "0" : "1");
        for (const std::string& key : lists) EXPECT_EQ(stored.count(key) == 0, clears) << key;
        cleared += clears ? 1 : 0;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(cleared, 0) << "some kills come after the commit";
    EXPECT_LT(cleared, kKills) << "some kills come before it";
}

// ---- an app upgrade ----

constexpr int kBuild = 10500;
constexpr int kNextBuild = 10501;

// Copies a data folder, the store's shared-memory index left out (the next opener rebuilds it).
void CopyFolder(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(target);
        else if (entry.path().string().ends_with("-shm")) continue;
        else fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
}

// The start of a new build clears what the old build's content manager stored. The application
// object stores the upgrade first, in its own commit; a start killed after that and before the
// clearing is done still leaves the clearing to the next start.
TEST(GameBundleManagerCrash, AnAppUpgradeKilledAnywhereStillDropsTheOldContentState) {
    constexpr int kKills = 16;
    const std::string staleHash(32, 'e');
    const std::vector<std::string> dropped = {"LocalBundleVersionNum", "UpgradeBundleVersions", "ForceBundleVersions",
                                              "UpgradedBundleStructure"};
    // The old build's data folder: a completed start, then content state of that build.
    platform::TempDir played("content-crash");
    {
        StoreFiles::freshStore(played.path());
        ASSERT_TRUE(ForkedWriter::run([&] { StartGameInFolder(played.path().string(), kBuild); }, 0).finished);
        platform::PrefsStore store((played.path() / platform::PrefsStore::FileName).string());
        platform::Prefs::install(&store);
        BundleVersion stale;
        stale.values.push_back({"datas/gamedatas", staleHash, kUpgrade + "datas/gamedatas", {}});
        for (const char* key : {"LocalBundleVersions", "UpgradeBundleVersions", "ForceBundleVersions", "ServerBundleVersions"})
            stale.Store(key);
        platform::Prefs::setInt("LocalBundleVersionNum", 7);
        platform::Prefs::setString("UpgradedBundleStructure", "{\"Bunldes\":[],\"Version\":4}");
        platform::Prefs::setInt("Bundle_AgreeUpgrade", 1);
        platform::Prefs::install(nullptr);
    }
    auto copyOfPlayed = [&](const platform::TempDir& dir) { CopyFolder(played.path(), dir.path()); };
    uint64_t to = 0;
    {
        platform::TempDir dir("content-crash");
        copyOfPlayed(dir);
        const auto full = ForkedWriter::run([&] { StartGameInFolder(dir.path().string(), kNextBuild); }, 0);
        ASSERT_TRUE(full.finished);
        to = full.fileCalls;
    }
    ASSERT_GT(to, 0u);
    const auto kills = Kills(8419, kKills, 0, to);
    int between = 0;  // kills after the app stored the upgrade, before the clearing was stored
    for (size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE(Trace(i, kills[i], to));
        platform::TempDir dir("content-crash");
        const std::string dataDir = dir.path().string();
        copyOfPlayed(dir);
        const auto outcome = ForkedWriter::run([&] { StartGameInFolder(dataDir, kNextBuild); }, kills[i].at, kills[i].fault);
        ASSERT_TRUE(outcome.killed || outcome.finished);
        const std::string path = (dir.path() / platform::PrefsStore::FileName).string();
        const auto left = Stored(path);
        between += Text(left, "ClientVersion") == std::to_string(kNextBuild) && left.count("UpgradeBundleVersions") ? 1 : 0;
        ASSERT_TRUE(ForkedWriter::run([&] { StartGameInFolder(dataDir, kNextBuild); }, 0).finished);

        const auto stored = Stored(path);
        EXPECT_EQ(Text(stored, "ClientVersion"), std::to_string(kNextBuild));
        for (const std::string& key : dropped) EXPECT_EQ(stored.count(key), 0u) << key;
        EXPECT_EQ(Text(stored, "Bundle_AgreeUpgrade"), "0");
        for (const char* key : {"LocalBundleVersions", "ServerBundleVersions"})
            EXPECT_EQ(Text(stored, key).find(staleHash), std::string::npos) << key << ": " << Text(stored, key);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(between, 0) << "some kills come after the app stored the upgrade and before the clearing";
}

}  // namespace
}  // namespace tovanest
