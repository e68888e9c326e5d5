// Remote flags under crashes and refused writes: the stored copy of a fetch is written whole or
// not at all, so a start after a kill (SIGKILL) at any file call, or after a refused write, finds
// the flags of one completed fetch, never a mix of an older and a newer one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/FireBaseFlag.h"
#include "framework/services/RemoteConfigKit.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/testing/TempDir.h"
#include "platform/text/SystemRandom.h"
#include "tests/framework/ActiveValuesKit.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace tovanest {
namespace {

using platform::CrashingVfs;
using platform::ForkedWriter;
using platform::StoreFiles;
using Values = std::map<std::string, std::string>;

// A ready remote-configuration service whose fetch activates the values it is given at once.
class ImmediateKit : public testing::ActiveValuesKit {
public:
    Values next;

    int DependencyStatus() const override { return 0; }
    bool FetchAndActivate(double, std::function<void(bool)> onActivated, std::string&) override {
        Activate(next);
        onActivated(true);
        return true;
    }
};

// Two fetches of a dozen flags, drawn from a seed: ints, texts, blanks (deleted) and a number past
// the int range; the second changes most values, keeps some, and lists a few new flags.
Values Fetch(int seed, int fetch) {
    platform::SystemRandom dice(seed * 31 + fetch);
    Values values;
    const int flags = fetch == 0 ? 10 : 13;
    for (int i = 0; i < flags; ++i) {
        const std::string key = "Flag" + std::to_string(i);
        const int kind = dice.next(10);
        if (fetch == 1 && kind == 0) continue;  // not listed any more: keeps its stored value
        if (kind < 4) values[key] = std::to_string(dice.next(-500, 500));
        else if (kind < 7) values[key] = "text " + std::to_string(fetch) + "-" + std::to_string(i % 3);
        else if (kind < 9) values[key] = " ";
        else values[key] = "99999999999";
    }
    return values;
}

// The game's flags receiving fetches, from the installed kit.
class Receiver {
public:
    Receiver() {
        auto kit = std::make_unique<ImmediateKit>();
        m_service = kit.get();
        RemoteConfigKit::Install(std::move(kit));
    }
    ~Receiver() { RemoteConfigKit::Install(nullptr); }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    // One whole load: start, activation, the frame that writes the values. False when it did
    // not finish.
    bool Receive(Values values) {
        m_service->next = std::move(values);
        m_flags.LoadServerFlag("", {});
        m_flags.Update();
        return m_flags.IsLoadFinished();
    }

private:
    ImmediateKit* m_service = nullptr;
    FireBaseFlag m_flags;
};

// Child side: the game's flags on the store at `path` receive the fetches, each confirmed, and
// the game goes on storing.
void Receive(const std::string& path, int seed, int fetches) {
    platform::Log::setCapture(true);
    platform::PrefsStore store(path);
    platform::Prefs::install(&store);
    Receiver receiver;
    for (int fetch = 0; fetch < fetches; ++fetch) {
        if (!receiver.Receive(Fetch(seed, fetch))) ::_exit(5);
        ForkedWriter::confirm(static_cast<uint64_t>(fetch));
    }
    DB::SetInt("SomethingElse", 1);
}

// The stored flags (key, kind, value), with the file checked sound.
StoreFiles::Rows StoredFlags(const std::string& path) {
    auto store = std::make_unique<platform::PrefsStore>(path);
    StoreFiles::Look look(path);
    EXPECT_EQ(look.integrity(), "ok");
    StoreFiles::Rows flags;
    for (auto& row : look.prefs()) {
        if (row[0].rfind(FireBaseFlag::Tag, 0) == 0) flags.push_back(row);
    }
    store.reset();
    return flags;
}

TEST(FireBaseFlagCrash, AFetchKilledAnywhereLeavesTheFlagsOfOneFetch) {
    constexpr int kSeed = 9209;
    constexpr int kKills = 30;
    // The stored flags after no fetch, the first and both, learnt from runs to the end.
    std::vector<StoreFiles::Rows> after = {{}};
    uint64_t range = 0;
    for (int fetches = 1; fetches <= 2; ++fetches) {
        platform::TempDir dir("flag-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto full = ForkedWriter::run([&] { Receive(path, kSeed, fetches); }, 0);
        ASSERT_TRUE(full.finished);
        after.push_back(StoredFlags(path));
        range = full.fileCalls;
    }
    ASSERT_NE(after[0], after[1]);
    ASSERT_NE(after[1], after[2]);
    ASSERT_GT(after[2].size(), 4u);
    platform::SystemRandom dice(kSeed);
    std::vector<int> seen(3, 0);
    for (int kill = 0; kill < kKills; ++kill) {
        const uint64_t at = 1 + static_cast<uint64_t>(dice.next(static_cast<int>(range)));
        const auto fault = dice.next(2) == 0 ? CrashingVfs::Fault::Kill : CrashingVfs::Fault::TornKill;
        SCOPED_TRACE("kill " + std::to_string(kill) + " at file call " + std::to_string(at) + " of " + std::to_string(range));
        platform::TempDir dir("flag-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::run([&] { Receive(path, kSeed, 2); }, at, fault);
        ASSERT_TRUE(outcome.killed);

        const StoreFiles::Rows stored = StoredFlags(path);
        size_t fetches = 0;
        while (fetches < after.size() && stored != after[fetches]) ++fetches;
        ASSERT_LT(fetches, after.size()) << "the stored flags are no completed fetch's";
        EXPECT_GE(fetches, outcome.confirmed.size()) << "a confirmed fetch is stored";
        ++seen[fetches];
    }
    EXPECT_GT(seen[1], 0) << "some kills come between the fetches";
    EXPECT_GT(seen[2], 0) << "some kills come after both";
}

// A fetch whose writes are refused midway is not stored at all, and says so; the flags read as
// the fetch before it stored them, and the next fetch is stored whole.
TEST(FireBaseFlagCrash, ARefusedWriteLeavesTheFlagsOfTheFetchBefore) {
    platform::Log::setCapture(true);
    platform::Log::clear();
    App::developMode = true;  // errors reach the captured log
    platform::PrefsStore store;
    platform::Prefs::install(&store);
    {
        Receiver receiver;
        FireBaseFlag reader;
        ASSERT_TRUE(receiver.Receive({{"Level", "3"}, {"Shop", "blue"}, {"Gift", "1"}}));
        platform::Prefs::failNextWrites(1);
        EXPECT_TRUE(receiver.Receive({{"Gift", " "}, {"Level", "4"}, {"Shop", "red"}}));
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "The fetched flags were not stored"));
        EXPECT_EQ(reader.GetIntFlag("Level"), 3);
        EXPECT_EQ(reader.GetStringFlag("Shop"), "blue");
        EXPECT_EQ(reader.GetIntFlag("Gift"), 1);

        ASSERT_TRUE(receiver.Receive({{"Gift", " "}, {"Level", "4"}, {"Shop", "red"}}));
        EXPECT_EQ(reader.GetIntFlag("Level"), 4);
        EXPECT_EQ(reader.GetStringFlag("Shop"), "red");
        EXPECT_FALSE(store.hasKey(std::string(FireBaseFlag::Tag) + "Gift"));
    }
    platform::Prefs::install(nullptr);
    App::developMode = false;
}

}  // namespace
}  // namespace tovanest
