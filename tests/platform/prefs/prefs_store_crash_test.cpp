// The store under crashes: a writer killed (SIGKILL) at any point leaves a sound file holding
// every write it had confirmed, each group whole or not at all; a disk that refuses a commit
// leaves nothing of the group; and writes wait for no disk sync.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsWriteError.h"
#include "platform/testing/TempDir.h"
#include "platform/text/SystemRandom.h"
#include "tests/platform/prefs/CrashingVfs.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace platform {
namespace {

using Rows = StoreFiles::Rows;
using Stored = std::variant<int32_t, float, std::string>;
using Model = std::map<std::string, Stored>;

// One write: a set, a delete (no value) or a deleteAll.
struct Write {
    std::string key;
    std::optional<Stored> value;
    bool all = false;
};

// One step of the writer: a single write, or a group of writes (abandoned: its body throws after
// its writes, so it must leave nothing).
struct Step {
    std::vector<Write> writes;
    bool group = false;
    bool abandoned = false;
};

struct Abandoned {};

// Step `index` of the writer with `seed`: the same step for the child that writes it and the
// parent that checks it. Some strings are long enough to spill over several pages.
Step StepAt(int seed, size_t index) {
    SystemRandom dice(seed * 7919 + static_cast<int>(index));
    auto write = [&dice] {
        Write w;
        w.key = "k" + std::to_string(dice.next(6));
        const int kind = dice.next(10);
        if (kind < 3) {
            w.value = static_cast<int32_t>(dice.next() - 1'000'000'000);
        } else if (kind < 5) {
            w.value =
                std::bit_cast<float>(static_cast<uint32_t>(dice.next()) * 2u + static_cast<uint32_t>(dice.next(2)));
        } else if (kind < 8) {
            const int length = dice.next(8) == 0 ? dice.next(2000, 6000) : dice.next(40);
            w.value = std::string(static_cast<size_t>(length), static_cast<char>('a' + dice.next(26)));
        }  // else a delete
        return w;
    };
    Step step;
    const int kind = dice.next(100);
    if (kind < 3) {
        step.writes.push_back(Write{{}, {}, true});
    } else if (kind < 68) {
        step.writes.push_back(write());
    } else {
        step.group = true;
        step.abandoned = kind >= 92;
        const int size = dice.next(2, 6);
        for (int i = 0; i < size; ++i) step.writes.push_back(dice.next(30) == 0 ? Write{{}, {}, true} : write());
    }
    return step;
}

void Apply(PrefsStore& store, const Write& w) {
    if (w.all) return store.deleteAll();
    if (!w.value) return store.deleteKey(w.key);
    if (const auto* i = std::get_if<int32_t>(&*w.value)) store.setInt(w.key, *i);
    if (const auto* f = std::get_if<float>(&*w.value)) store.setFloat(w.key, *f);
    if (const auto* s = std::get_if<std::string>(&*w.value)) store.setString(w.key, *s);
}

void Run(PrefsStore& store, const Step& step) {
    if (!step.group) return Apply(store, step.writes[0]);
    try {
        store.transact([&] {
            for (const Write& w : step.writes) Apply(store, w);
            if (step.abandoned) throw Abandoned{};
        });
    } catch (const Abandoned&) {
    }
}

void Apply(Model& model, const Step& step) {
    if (step.abandoned) return;
    for (const Write& w : step.writes) {
        if (w.all) {
            model.clear();
        } else if (w.value) {
            model[w.key] = *w.value;
        } else {
            model.erase(w.key);
        }
    }
}

// The model as the prefs table holds it.
Rows RowsOf(const Model& model) {
    Rows rows;
    for (const auto& [key, value] : model) {
        if (const auto* i = std::get_if<int32_t>(&value)) rows.push_back({key, "1", std::to_string(*i)});
        if (const auto* f = std::get_if<float>(&value))
            rows.push_back({key, "2", std::to_string(std::bit_cast<uint32_t>(*f))});
        if (const auto* s = std::get_if<std::string>(&value)) rows.push_back({key, "3", *s});
    }
    return rows;
}

// The model after the first `steps` steps.
Model ModelAfter(int seed, size_t steps) {
    Model model;
    for (size_t i = 0; i < steps; ++i) Apply(model, StepAt(seed, i));
    return model;
}

// The writer: `steps` steps (0: until killed), each confirmed to the parent once it returned.
void Writer(const std::string& path, int seed, size_t steps) {
    PrefsStore store(path);
    if (!store.persistent()) throw std::runtime_error("the store did not open");
    for (size_t i = 0; steps == 0 || i < steps; ++i) {
        Run(store, StepAt(seed, i));
        ForkedWriter::confirm(i);
    }
}

// After the writer died: the store opens (recovering its log), the file is sound and holds every
// confirmed step, and nothing but maybe the one step after them, whole.
void ExpectConfirmedStepsStored(const std::string& path, int seed, const ForkedWriter::Outcome& outcome) {
    const size_t confirmed = outcome.confirmed.size();
    for (size_t i = 0; i < confirmed; ++i) ASSERT_EQ(outcome.confirmed[i], i);
    auto store = std::make_unique<PrefsStore>(path);
    ASSERT_TRUE(store->persistent());
    StoreFiles::Look look(path);
    EXPECT_EQ(look.integrity(), "ok");
    const Model before = ModelAfter(seed, confirmed);
    Model after = before;
    Apply(after, StepAt(seed, confirmed));
    const Rows stored = look.prefs();
    const bool asConfirmed = stored == RowsOf(before);
    EXPECT_TRUE(asConfirmed || stored == RowsOf(after))
        << stored.size() << " rows after " << confirmed << " confirmed steps match neither those steps nor one more";
    // The reopened store reads what the file holds.
    for (const auto& [key, value] : asConfirmed ? before : after) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            EXPECT_EQ(store->getInt(key, 7), *i) << key;
        } else if (const auto* f = std::get_if<float>(&value)) {
            EXPECT_EQ(std::bit_cast<uint32_t>(store->getFloat(key)), std::bit_cast<uint32_t>(*f)) << key;
        } else {
            EXPECT_EQ(store->getString(key), std::get<std::string>(value)) << key;
        }
    }
    store.reset();  // closes before the look, so neither folds the log into the file
}

// The child arms the kill at a file call drawn from the range a full run makes: every write,
// sync and truncate of the store's files is a kill point, half of them tearing the write.
TEST(PrefsStoreCrash, AWriterKilledAtAnyFileCallLosesNoConfirmedWriteAndNoGroupHalf) {
    constexpr int kSeed = 1207;
    constexpr size_t kSteps = 40;
    constexpr int kKills = 120;
    uint64_t range = 0;
    {
        TempDir dir("prefs-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto full = ForkedWriter::run([&] { Writer(path, kSeed, kSteps); }, 0);
        ASSERT_TRUE(full.finished);
        ASSERT_EQ(full.confirmed.size(), kSteps);
        ExpectConfirmedStepsStored(path, kSeed, full);
        range = full.fileCalls;
        ASSERT_GT(range, kSteps) << "every step reaches the file";
    }
    SystemRandom dice(kSeed);
    std::set<size_t> confirmedCounts;
    for (int kill = 0; kill < kKills; ++kill) {
        const uint64_t at = 1 + static_cast<uint64_t>(dice.next(static_cast<int>(range)));
        const auto fault = dice.next(2) == 0 ? CrashingVfs::Fault::Kill : CrashingVfs::Fault::TornKill;
        SCOPED_TRACE("kill " + std::to_string(kill) + " at file call " + std::to_string(at) + " of " +
                     std::to_string(range) + (fault == CrashingVfs::Fault::TornKill ? ", torn" : ""));
        TempDir dir("prefs-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::run([&] { Writer(path, kSeed, kSteps); }, at, fault);
        ASSERT_TRUE(outcome.killed);
        confirmedCounts.insert(outcome.confirmed.size());
        ExpectConfirmedStepsStored(path, kSeed, outcome);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(confirmedCounts.size(), kSteps / 2) << "the kills land all over the run";
}

// The parent kills the child itself once it has read a drawn number of confirmations; the child
// goes on writing until the kill lands, wherever that is.
TEST(PrefsStoreCrash, AWriterKilledByTheParentAfterItsConfirmationsLosesNoneOfThem) {
    constexpr int kKills = 30;
    SystemRandom dice(2203);
    for (int kill = 0; kill < kKills; ++kill) {
        const int seed = 3000 + kill;
        const size_t after = static_cast<size_t>(dice.next(1, 30));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(after) + " confirmations");
        TempDir dir("prefs-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::runAndKill([&] { Writer(path, seed, 0); }, after);
        ASSERT_TRUE(outcome.killed);
        ASSERT_GE(outcome.confirmed.size(), after);
        ExpectConfirmedStepsStored(path, seed, outcome);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The crashing file layer for the rest of a test (after every store on it has closed).
struct Installed {
    Installed() { CrashingVfs::install(); }
    ~Installed() { CrashingVfs::uninstall(); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
};

// A disk that refuses the commit of a group (an I/O error on its first write to the log):
// nothing of the group is stored, its values are back in memory, and the store goes on.
TEST(PrefsStoreCrash, ARefusedCommitLeavesTheGroupUnstoredAndTheStoreWorking) {
    TempDir dir("prefs-crash");
    const std::string path = StoreFiles::freshStore(dir.path());
    {
        const Installed vfs;
        PrefsStore store(path);
        ASSERT_TRUE(store.persistent());
        store.setInt("coins", 100);
        CrashingVfs::arm(CrashingVfs::calls() + 1, CrashingVfs::Fault::IoError);
        EXPECT_THROW(store.transact([&] {
            store.setInt("coins", 150);
            store.setString("note", "spent");
        }),
                     PrefsWriteError);
        EXPECT_EQ(store.getInt("coins"), 100);
        EXPECT_FALSE(store.hasKey("note"));
        store.setInt("coins", 120);
        store.transact([&] { store.setString("note", "kept"); });
    }
    PrefsStore reopened(path);
    EXPECT_EQ(reopened.getInt("coins"), 120);
    EXPECT_EQ(reopened.getString("note"), "kept");
    StoreFiles::Look look(path);
    EXPECT_EQ(look.integrity(), "ok");
}

// Commits wait for no disk sync: the log is synced when it starts (its header) and when it is
// folded into the file, never per write.
TEST(PrefsStoreCrash, WritesAndGroupsWaitForNoDiskSync) {
    TempDir dir("prefs-crash");
    const std::string path = StoreFiles::freshStore(dir.path());
    const Installed vfs;
    {
        PrefsStore store(path);
        store.setInt("coins", 0);  // starts the log
        const uint64_t calls = CrashingVfs::calls();
        const uint64_t syncs = CrashingVfs::syncs();
        for (int i = 1; i <= 50; ++i) store.setInt("coins", i);
        store.transact([&] {
            store.setString("a", "x");
            store.deleteKey("coins");
        });
        EXPECT_EQ(CrashingVfs::syncs(), syncs);
        EXPECT_GE(CrashingVfs::calls() - calls, 51u) << "every commit reached the file";
    }
}

}  // namespace
}  // namespace platform
