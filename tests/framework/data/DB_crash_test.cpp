// The change counters of core resource keys under crashes: whatever point a writer of coins is
// killed at, the stored counter of each key is the sum of its stored changes since the counter
// was last cleared, and every confirmed write is there.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/testing/TempDir.h"
#include "platform/text/SystemRandom.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace tovanest {
namespace {

using platform::ForkedWriter;
using platform::Prefs;
using platform::StoreFiles;

const std::vector<std::string> kTracked = {"UserCoin", "UserMoney"};

// One step of the game: a tracked key gains or spends, the cloud sync clears a counter, or an
// untracked key changes.
struct Step {
    std::string key;
    int delta = 0;
    bool clear = false;
};

Step StepAt(int seed, size_t index) {
    platform::SystemRandom dice(seed * 7919 + static_cast<int>(index));
    const int kind = dice.next(100);
    if (kind < 10) return {kTracked[static_cast<size_t>(dice.next(2))], 0, true};
    if (kind < 20) return {"Hearts", dice.next(-2, 3), false};
    return {kTracked[static_cast<size_t>(dice.next(2))], dice.next(-60, 120), false};
}

void Run(const Step& step) {
    if (step.clear) return DB::ClearCoreResourceChange(step.key);
    DB::SetInt(step.key, DB::GetInt(step.key) + step.delta);
}

// What the store should hold: each key's value, each tracked key's counter (absent once
// cleared, until the next change) and the value it had when its counter was last cleared.
struct Model {
    std::map<std::string, int> values;
    std::map<std::string, int> counters;
    std::map<std::string, int> clearedAt;

    void Apply(const Step& step) {
        const bool tracked = step.key != "Hearts";
        if (step.clear) {
            counters.erase(step.key);
            clearedAt[step.key] = values.count(step.key) ? values[step.key] : 0;
            return;
        }
        const int old = values.count(step.key) ? values[step.key] : 0;
        values[step.key] = old + step.delta;
        if (tracked) counters[step.key] += step.delta;
    }
    StoreFiles::Rows Rows() const {
        std::map<std::string, int> all = values;
        for (const auto& [key, counter] : counters) all[key + std::string(DB::kChangeSuffix)] = counter;
        StoreFiles::Rows rows;
        for (const auto& [key, value] : all) rows.push_back({key, "1", std::to_string(value)});
        return rows;
    }
};

Model ModelAfter(int seed, size_t steps) {
    Model model;
    for (size_t i = 0; i < steps; ++i) model.Apply(StepAt(seed, i));
    return model;
}

// The game's writer: DB on the store at `path`, `steps` steps (0: until killed), each confirmed.
void Writer(const std::string& path, int seed, size_t steps) {
    platform::PrefsStore store(path);
    Prefs::install(&store);
    DB::InitCoreResourcesSyncField(kTracked);
    for (size_t i = 0; steps == 0 || i < steps; ++i) {
        Run(StepAt(seed, i));
        ForkedWriter::confirm(i);
    }
}

// After the writer died: the file is sound, holds the confirmed steps and maybe the next one, and
// read through DB, each counter is its key's value less the value at its last clear.
void ExpectCountersMatchTheStoredChanges(const std::string& path, int seed, const ForkedWriter::Outcome& outcome) {
    const size_t confirmed = outcome.confirmed.size();
    auto store = std::make_unique<platform::PrefsStore>(path);
    ASSERT_TRUE(store->persistent());
    StoreFiles::Look look(path);
    EXPECT_EQ(look.integrity(), "ok");
    const Model before = ModelAfter(seed, confirmed);
    Model after = before;
    after.Apply(StepAt(seed, confirmed));
    const StoreFiles::Rows stored = look.prefs();
    const bool asConfirmed = stored == before.Rows();
    EXPECT_TRUE(asConfirmed || stored == after.Rows())
        << "after " << confirmed << " confirmed steps the store holds neither those steps nor one more";

    Prefs::install(store.get());
    const Model& model = asConfirmed ? before : after;
    for (const std::string& key : kTracked) {
        const int clearedAt = model.clearedAt.count(key) ? model.clearedAt.at(key) : 0;
        EXPECT_EQ(DB::GetInt(key + std::string(DB::kChangeSuffix), 0), DB::GetInt(key) - clearedAt)
            << key << " after " << confirmed << " confirmed steps";
    }
    Prefs::install(nullptr);
    store.reset();
}

TEST(DBCrash, ACoinWriterKilledAtAnyFileCallLeavesEveryCounterTheSumOfItsStoredChanges) {
    constexpr int kSeed = 4111;
    constexpr size_t kSteps = 40;
    constexpr int kKills = 60;
    uint64_t range = 0;
    {
        platform::TempDir dir("db-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto full = ForkedWriter::run([&] { Writer(path, kSeed, kSteps); }, 0);
        ASSERT_TRUE(full.finished);
        ASSERT_EQ(full.confirmed.size(), kSteps);
        ExpectCountersMatchTheStoredChanges(path, kSeed, full);
        range = full.fileCalls;
    }
    platform::SystemRandom dice(kSeed);
    for (int kill = 0; kill < kKills; ++kill) {
        const uint64_t at = 1 + static_cast<uint64_t>(dice.next(static_cast<int>(range)));
        const auto fault =
            dice.next(2) == 0 ? platform::CrashingVfs::Fault::Kill : platform::CrashingVfs::Fault::TornKill;
        SCOPED_TRACE("kill " + std::to_string(kill) + " at file call " + std::to_string(at) + " of " +
                     std::to_string(range));
        platform::TempDir dir("db-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::run([&] { Writer(path, kSeed, kSteps); }, at, fault);
        ASSERT_TRUE(outcome.killed);
        ExpectCountersMatchTheStoredChanges(path, kSeed, outcome);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(DBCrash, ACoinWriterKilledByTheParentLeavesEveryCounterTheSumOfItsStoredChanges) {
    constexpr int kKills = 20;
    platform::SystemRandom dice(5003);
    for (int kill = 0; kill < kKills; ++kill) {
        const int seed = 6000 + kill;
        const size_t after = static_cast<size_t>(dice.next(1, 40));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(after) + " confirmations");
        platform::TempDir dir("db-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::runAndKill([&] { Writer(path, seed, 0); }, after);
        ASSERT_TRUE(outcome.killed);
        ExpectCountersMatchTheStoredChanges(path, seed, outcome);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace tovanest
