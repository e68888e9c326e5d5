// The join reward under kills: the game is killed (SIGKILL) at every file call of the store while
// the armed reward is paid, and the store it leaves holds the reward paid with its flag cleared, or
// neither; never the coins with the flag still armed (paid again at the next start) nor the flag
// cleared without the coins.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/testing/TempDir.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "social/TeamConfig.h"
#include "social/TeamManager.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace tovanest {
namespace {

using platform::CrashingVfs;
using platform::ForkedWriter;
using platform::PrefsStore;
using platform::StoreFiles;

constexpr const char* kFlag = "HasJoinReward";
constexpr const char* kCoins = "UserCoin";

// A store as a player leaves it who has joined a first team and not yet seen the reward.
std::string ArmedStore(const platform::TempDir& dir) {
    const std::string path = StoreFiles::freshStore(dir.path());
    PrefsStore store(path);
    store.setInt(kFlag, 1);
    store.setInt("ClaimedJoinReward", 1);
    store.setInt(kCoins, 0);
    return path;
}

// Child side: the start of a game on the store, the reward paid, the game going on. Confirms the
// file calls counted when the payment begins.
void PayTheReward(const std::string& path) {
    auto* store = new PrefsStore(path);  // left to the process's end, as a killed game leaves it
    platform::Prefs::install(store);
    LocalUser::Current().Coins = store->getInt(kCoins);
    auto* rewards = new GameRewardManager();
    auto* teams = new TeamManager();
    (void)rewards;
    teams->hasJoinReward = store->getInt(kFlag) == 1;
    ForkedWriter::confirm(CrashingVfs::calls());
    teams->SendJoinReward();
    store->setInt("AfterTheReward", 1);
}

struct Stored {
    int flag;
    int coins;
};

Stored Read(const std::string& path) {
    PrefsStore store(path);
    return {store.getInt(kFlag, -1), store.getInt(kCoins, -1)};
}

TEST(TeamJoinRewardKill, AKillAtAnyFileCallPaysTheRewardWithItsClearedFlagOrNeither) {
    const int reward = TeamConfig::Instance().joinReward.count;
    ASSERT_GT(reward, 0);
    uint64_t from = 0;
    uint64_t to = 0;
    {
        platform::TempDir dir("team-join-reward");
        const std::string path = ArmedStore(dir);
        const auto full = ForkedWriter::run([&] { PayTheReward(path); }, 0);
        ASSERT_TRUE(full.finished);
        ASSERT_EQ(full.confirmed.size(), 1u);
        from = full.confirmed.front();
        to = full.fileCalls;
        ASSERT_GT(to, from) << "the payment reaches the file";
        const Stored paid = Read(path);
        EXPECT_EQ(paid.flag, 0);
        EXPECT_EQ(paid.coins, reward);
    }
    std::set<std::pair<int, int>> seen;
    for (uint64_t at = from + 1; at <= to; ++at) {
        for (const auto fault : {CrashingVfs::Fault::Kill, CrashingVfs::Fault::TornKill}) {
            SCOPED_TRACE("kill at file call " + std::to_string(at) + " of " + std::to_string(to) +
                         (fault == CrashingVfs::Fault::TornKill ? ", torn" : ""));
            platform::TempDir dir("team-join-reward");
            const std::string path = ArmedStore(dir);
            const auto outcome = ForkedWriter::run([&] { PayTheReward(path); }, at, fault);
            ASSERT_TRUE(outcome.killed);
            const Stored left = Read(path);
            const bool untouched = left.flag == 1 && left.coins == 0;
            const bool paid = left.flag == 0 && left.coins == reward;
            EXPECT_TRUE(untouched || paid) << "flag " << left.flag << ", coins " << left.coins;
            seen.insert({left.flag, left.coins});
        }
    }
    EXPECT_EQ(seen.size(), 2u) << "kills land before and after the payment's commit";
}

}  // namespace
}  // namespace tovanest
