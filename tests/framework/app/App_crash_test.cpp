// The game's start under crashes. Every start runs in a forked copy of the test process, as a
// fresh process of the game would: the real entry component and application object on a
// simulated runtime over one data folder. A start killed (SIGKILL) at any file call of its first
// frame, where all its launch facts are stored, leaves the install facts whole or absent (so the
// next start still meets a new player, not an upgrade from version 0) and the per-start counters
// in agreement.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/App.h"
#include "home/app/TovanestLoader.h"
#include "platform/device/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/text/SystemRandom.h"
#include "platform/time/Clocks.h"
#include "tests/framework/ForkedGameStart.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace tovanest {
namespace {

using platform::CrashingVfs;
using platform::ForkedWriter;
using platform::StoreFiles;

constexpr int kBuild = 10500;
constexpr int kNextBuild = 10501;

// What a completed start saw, as its child confirms it: install state, new user, last version,
// install version.
struct Seen {
    App::InstallState state = App::InstallState::Normal;
    bool newUser = false;
    int lastVersion = 0;
    int installVersion = 0;
};

// Child side: one start of the game on the data folder, as a TestHost runs it but on a folder of
// the parent's choosing. The process ends without tearing down, as a killed one would.
void StartGame(const std::string& dataDir, int build) {
    StartGameInFolder(dataDir, build);
    ForkedWriter::confirm(static_cast<uint64_t>(App::installState));
    ForkedWriter::confirm(App::isVersionNewUser ? 1 : 0);
    ForkedWriter::confirm(static_cast<uint64_t>(App::LastVersionNum));
    ForkedWriter::confirm(static_cast<uint64_t>(App::InstallVersion));
}

Seen SeenBy(const ForkedWriter::Outcome& outcome) {
    EXPECT_EQ(outcome.confirmed.size(), 4u);
    Seen seen;
    if (outcome.confirmed.size() < 4) return seen;
    seen.state = static_cast<App::InstallState>(outcome.confirmed[0]);
    seen.newUser = outcome.confirmed[1] == 1;
    seen.lastVersion = static_cast<int>(outcome.confirmed[2]);
    seen.installVersion = static_cast<int>(outcome.confirmed[3]);
    return seen;
}

// A start that runs to its end; what it saw.
Seen CompleteStart(const std::string& dataDir, int build) {
    const auto outcome = ForkedWriter::run([&] { StartGame(dataDir, build); }, 0);
    EXPECT_TRUE(outcome.finished);
    return SeenBy(outcome);
}

// The stored ints by key, after the store reopened as the next start would reopen it, with the
// file checked sound.
std::map<std::string, int> StoredFacts(const std::string& path) {
    std::map<std::string, int> facts;
    auto store = std::make_unique<platform::PrefsStore>(path);
    EXPECT_TRUE(store->persistent());
    StoreFiles::Look look(path);
    EXPECT_EQ(look.integrity(), "ok");
    for (const auto& row : look.prefs()) {
        if (row[1] == "1") facts[row[0]] = std::stoi(row[2]);
    }
    store.reset();
    return facts;
}

int Fact(const std::map<std::string, int>& facts, const char* key) {
    auto it = facts.find(key);
    return it == facts.end() ? -1 : it->second;
}

// The per-start counters of a player who started `starts` times on one day and `buildStarts`
// times on the current build.
void ExpectCountersOf(const std::map<std::string, int>& facts, int starts, int buildStarts) {
    EXPECT_EQ(Fact(facts, "OpenAppCount"), starts);
    EXPECT_EQ(Fact(facts, "TodayLoginCount"), starts);
    EXPECT_EQ(Fact(facts, "VersionOpenTimes"), buildStarts);
    EXPECT_EQ(Fact(facts, "TotalLoginCount"), 1);
}

// The file-call count of a start from the data folder `prepare` leaves, learnt on a scratch one.
template <class Prepare>
uint64_t FileCallsOfAStart(Prepare&& prepare, int build) {
    platform::TempDir dir("app-crash");
    prepare(dir.path().string());
    const auto outcome = ForkedWriter::run([&] { StartGame(dir.path().string(), build); }, 0);
    EXPECT_TRUE(outcome.finished);
    return outcome.fileCalls;
}

// A brand-new install has no store file yet (a quarter of the kills: the start creates it, and
// the kill may land in its creation); else the store is there, empty.
TEST(AppCrash, AFirstStartKilledAnywhereLeavesANewPlayerForTheNextStart) {
    constexpr int kKills = 50;
    auto emptyStore = [](const std::string& dataDir) { StoreFiles::freshStore(dataDir); };
    auto noStore = [](const std::string&) {};
    const uint64_t ranges[] = {FileCallsOfAStart(emptyStore, kBuild), FileCallsOfAStart(noStore, kBuild)};
    ASSERT_GT(ranges[0], 0u);
    ASSERT_GT(ranges[1], ranges[0]);
    const char* installFacts[] = {"GameInstalled", "VersionNewUser", "InstallVersion", "ClientVersion", "LastVersion"};
    platform::SystemRandom dice(7001);
    int stored = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const bool brandNew = kill % 4 == 0;
        const uint64_t range = ranges[brandNew ? 1 : 0];
        const uint64_t at = 1 + static_cast<uint64_t>(dice.next(static_cast<int>(range)));
        const auto fault = dice.next(2) == 0 ? CrashingVfs::Fault::Kill : CrashingVfs::Fault::TornKill;
        SCOPED_TRACE("kill " + std::to_string(kill) + (brandNew ? " of a brand-new install" : "") + " at file call " +
                     std::to_string(at) + " of " + std::to_string(range));
        platform::TempDir dir("app-crash");
        const std::string dataDir = dir.path().string();
        const std::string path = (dir.path() / platform::PrefsStore::FileName).string();
        if (!brandNew) emptyStore(dataDir);
        const auto outcome = ForkedWriter::run([&] { StartGame(dataDir, kBuild); }, at, fault);
        ASSERT_TRUE(outcome.killed || outcome.finished);

        const auto facts = StoredFacts(path);
        const bool installed = facts.count("GameInstalled") > 0;
        stored += installed ? 1 : 0;
        EXPECT_TRUE(installed || !outcome.finished) << "a start that ended stored its install facts";
        const std::vector<int> expected = {1, 1, kBuild, kBuild, kBuild};
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(Fact(facts, installFacts[i]), installed ? expected[i] : -1) << installFacts[i];
        }
        if (installed) ExpectCountersOf(facts, 1, 1);

        const Seen next = CompleteStart(dataDir, kBuild);
        EXPECT_EQ(next.state, installed ? App::InstallState::Normal : App::InstallState::Install);
        EXPECT_TRUE(next.newUser);
        EXPECT_EQ(next.lastVersion, kBuild);
        EXPECT_EQ(next.installVersion, kBuild);
        ExpectCountersOf(StoredFacts(path), installed ? 2 : 1, installed ? 2 : 1);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(stored, 0) << "some kills come after the commit";
    EXPECT_LT(stored, kKills) << "some kills come before it";
}

// A later start, on the same build or an upgrade, killed anywhere: its counters and its upgrade
// are stored together or not at all, and the start after it counts on from there.
TEST(AppCrash, ALaterStartKilledAnywhereKeepsTheCountersOfEveryStartInAgreement) {
    constexpr int kKills = 50;
    std::map<std::pair<int, bool>, uint64_t> ranges;  // by earlier starts and upgrade
    platform::SystemRandom dice(7103);
    for (int kill = 0; kill < kKills; ++kill) {
        const int earlier = dice.next(1, 3);
        const bool upgrade = dice.next(3) == 0;
        const int build = upgrade ? kNextBuild : kBuild;
        auto prepare = [earlier](const std::string& dataDir) {
            StoreFiles::freshStore(dataDir);
            for (int i = 0; i < earlier; ++i) CompleteStart(dataDir, kBuild);
        };
        uint64_t& range = ranges[{earlier, upgrade}];
        if (range == 0) range = FileCallsOfAStart(prepare, build);
        ASSERT_GT(range, 0u);
        const uint64_t at = 1 + static_cast<uint64_t>(dice.next(static_cast<int>(range)));
        const auto fault = dice.next(2) == 0 ? CrashingVfs::Fault::Kill : CrashingVfs::Fault::TornKill;
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(earlier) + " starts" +
                     (upgrade ? ", upgrading," : ",") + " at file call " + std::to_string(at) + " of " +
                     std::to_string(range));
        platform::TempDir dir("app-crash");
        const std::string dataDir = dir.path().string();
        const std::string path = (dir.path() / platform::PrefsStore::FileName).string();
        prepare(dataDir);
        const auto outcome = ForkedWriter::run([&] { StartGame(dataDir, build); }, at, fault);
        ASSERT_TRUE(outcome.killed || outcome.finished);

        const auto facts = StoredFacts(path);
        const bool counted = Fact(facts, "OpenAppCount") == earlier + 1;
        EXPECT_TRUE(counted || !outcome.finished) << "a start that ended stored its counters";
        EXPECT_TRUE(counted || Fact(facts, "OpenAppCount") == earlier) << Fact(facts, "OpenAppCount");
        const bool upgraded = upgrade && counted;
        EXPECT_EQ(Fact(facts, "ClientVersion"), upgraded ? kNextBuild : kBuild);
        EXPECT_EQ(Fact(facts, "LastVersion"), kBuild);
        EXPECT_EQ(Fact(facts, "VersionNewUser"), upgraded ? 0 : 1);
        ExpectCountersOf(facts, counted ? earlier + 1 : earlier, upgraded ? 1 : (counted ? earlier + 1 : earlier));

        const Seen next = CompleteStart(dataDir, build);
        EXPECT_EQ(next.state, upgrade && !counted ? App::InstallState::Upgrade : App::InstallState::Normal);
        EXPECT_EQ(next.lastVersion, kBuild);
        const int starts = (counted ? earlier + 1 : earlier) + 1;
        ExpectCountersOf(StoredFacts(path), starts, upgrade ? (counted ? 2 : 1) : starts);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace tovanest
