// The team's bookings under kills: the game is killed (SIGKILL) at every file call of the store
// while a booking is made, and the store it leaves holds the booking whole or not at all. The join
// reward: the coins with the flag cleared, or the flag still armed; never the coins with the flag
// armed (paid again at the next start). A battle-pass gift's claim: the diamonds with the gift
// noted as claimed, or neither; never the diamonds with the gift still claimable.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cloud/BucketScope.h"
#include "cloud/CloudBucket.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/testing/TempDir.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "social/ReplyFailedMessageStore.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "social/TeamMessage.h"
#include "social/TeamMessageType.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace tovanest {
namespace {

using platform::CrashingVfs;
using platform::ForkedWriter;
using platform::PrefsStore;
using platform::StoreFiles;

constexpr const char* kGiftId = "gift-1";

// One booking: what the store holds before it, the booking as the game makes it (in a child that
// the test kills), and the two states the store may be left in.
struct Booking {
    const char* name;
    std::function<void(PrefsStore&)> before;
    std::function<void(PrefsStore&, TeamManager&)> make;
    std::function<bool(PrefsStore&)> untouched;
    std::function<bool(PrefsStore&)> booked;
};

std::vector<Booking> Bookings() {
    const int coins = TeamConfig::Instance().joinReward.count;
    const int diamonds = TeamConfig::Instance().battlePassGift.count;
    return {
        {"the join reward",
         [](PrefsStore& store) {
             store.setInt("HasJoinReward", 1);
             store.setInt("ClaimedJoinReward", 1);
             store.setInt("UserCoin", 0);
         },
         [](PrefsStore& store, TeamManager& teams) {
             LocalUser::Current().Coins = store.getInt("UserCoin");
             teams.hasJoinReward = store.getInt("HasJoinReward") == 1;
             teams.SendJoinReward();
         },
         [](PrefsStore& store) { return store.getInt("HasJoinReward", -1) == 1 && store.getInt("UserCoin", -1) == 0; },
         [coins](PrefsStore& store) { return store.getInt("HasJoinReward", -1) == 0 && store.getInt("UserCoin", -1) == coins; }},
        {"a battle-pass gift's claim",
         [](PrefsStore& store) { store.setInt("UserMoney", 0); },
         [](PrefsStore& store, TeamManager& teams) {
             LocalUser::Current().Money = store.getInt("UserMoney");
             teams.currentTeam = std::make_shared<TeamInfo>();
             teams.currentTeam->Item("_id", "team-1");
             auto gift = CloudBucket::Make(TeamManager::TeamMessageTable, BucketScope::Application)->CreateNewObj<TeamMessage>();
             gift->Item("_id", kGiftId);
             gift->messageType(TeamMessageType::SendBattlePassGift);
             gift->userId("bob");
             teams.SendClaimBattlePassGiftMessage(gift);
         },
         [](PrefsStore& store) { return store.getInt("UserMoney", -1) == 0 && !store.hasKey(ReplyFailedMessageStore::kKey); },
         [diamonds](PrefsStore& store) {
             return store.getInt("UserMoney", -1) == diamonds && store.getString(ReplyFailedMessageStore::kKey) == kGiftId;
         }},
    };
}

std::string Prepared(const platform::TempDir& dir, const Booking& booking) {
    const std::string path = StoreFiles::freshStore(dir.path());
    PrefsStore store(path);
    booking.before(store);
    return path;
}

// Child side: a game started on the store makes the booking and goes on. Confirms the file calls
// counted when the booking begins. The claim's save has no network here; only its booking, made
// before the save is sent, is looked at.
void MakeBooking(const std::string& path, const Booking& booking) {
    auto* store = new PrefsStore(path);  // left to the process's end, as a killed game leaves it
    platform::Prefs::install(store);
    new GameRewardManager();
    auto* teams = new TeamManager();
    ForkedWriter::confirm(CrashingVfs::calls());
    try {
        booking.make(*store, *teams);
    } catch (const std::exception&) {
    }
    store->setInt("AfterTheBooking", 1);
}

TEST(TeamBookingKill, AKillAtAnyFileCallLeavesATeamBookingWholeOrNotAtAll) {
    for (const Booking& booking : Bookings()) {
        SCOPED_TRACE(booking.name);
        uint64_t from = 0;
        uint64_t to = 0;
        {
            platform::TempDir dir("team-booking");
            const std::string path = Prepared(dir, booking);
            const auto full = ForkedWriter::run([&] { MakeBooking(path, booking); }, 0);
            ASSERT_TRUE(full.finished);
            ASSERT_EQ(full.confirmed.size(), 1u);
            from = full.confirmed.front();
            to = full.fileCalls;
            ASSERT_GT(to, from) << "the booking reaches the file";
            PrefsStore store(path);
            EXPECT_TRUE(booking.booked(store));
        }
        int untouched = 0;
        int booked = 0;
        for (uint64_t at = from + 1; at <= to; ++at) {
            for (const auto fault : {CrashingVfs::Fault::Kill, CrashingVfs::Fault::TornKill}) {
                SCOPED_TRACE("kill at file call " + std::to_string(at) + " of " + std::to_string(to) +
                             (fault == CrashingVfs::Fault::TornKill ? ", torn" : ""));
                platform::TempDir dir("team-booking");
                const std::string path = Prepared(dir, booking);
                const auto outcome = ForkedWriter::run([&] { MakeBooking(path, booking); }, at, fault);
                ASSERT_TRUE(outcome.killed);
                PrefsStore store(path);
                const bool before = booking.untouched(store);
                const bool after = booking.booked(store);
                EXPECT_TRUE(before || after) << "half a booking";
                untouched += before;
                booked += after;
            }
        }
        EXPECT_GT(untouched, 0) << "kills land before the booking's commit";
        EXPECT_GT(booked, 0) << "and after it";
    }
}

}  // namespace
}  // namespace tovanest
