/*
 * Tests the merging of one player's fields between the device and the server's copy, without any
 * network. A download pass compares the server record with the player record and writes the result
 * into both the record and the local store; an upload pass writes the record's fields into the
 * server record. How a field is merged depends on its declaration, and the currencies also depend
 * on a first-install flag and a pending-change key in the store. The manager is static, so the
 * local and the server object have to be registered before a pass, and every test starts and ends
 * with a reset.
 */
#include "cloud/CloudSyncManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudUser.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/json/Value.h"
#include "platform/testing/TestHost.h"
#include "player/LocalUser.h"

namespace tovanest {
namespace {

using platform::json::Value;

// The player record registered as the start screen registers it, a user record standing for the
// server's copy, and a store of its own that tracks the currency changes as the app does.
class CloudSyncManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setCapture(true);
        platform::Log::clear();
        // Names the currencies whose stored changes are counted in a "_Change" key; the merge of
        // coins and diamonds depends on that count.
        DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"});
        // Reset comes before the registrations, since it would otherwise throw away what they set
        // up.
        CloudSyncManager::Reset();
        CloudSyncManager::SetSyncLocalObject(user);
        server = CloudUser::Make();
        CloudSyncManager::SetSyncServerObject(server);
    }
    void TearDown() override {
        CloudSyncManager::Reset();
        platform::Log::clear();
    }
    static bool Logged(const std::string& text) { return platform::Log::contains(platform::LogLevel::Error, text); }

    // Being declared first, the host is constructed before the player record and destroyed after
    // it.
    platform::TestHost host;
    LocalUser user;
    std::shared_ptr<CloudUser> server;
};

// One field through a merge and an upload pass: the device's and the server's values before
// (nullopt: the server has no such key), and what each pass leaves.
TEST_F(CloudSyncManagerTest, EachModeMergesAndUploadsAsItsTableSays) {
    struct Case {
        const char* name;
        // A pointer to the member, so that one row can name the field to set and check as well as
        // its key; the two differ for the currencies, as `Coins` travels under "UserCoin".
        int LocalUser::*field;
        const char* key;
        int device;
        std::optional<int> onServer;
        bool firstMergeDone;  // "CloudSync_FirstInstall" already 1
        std::optional<int> pendingChange;
        int merged;                // the field and the store after the merge
        int uploadDevice;          // the device's value before the upload pass
        std::optional<int> uploadServer;
        std::optional<int> uploaded;  // the server's value after the upload (nullopt: left absent)
    };
    // PiggyLevel takes the higher value in both directions: 2 against 3 merges to 3, and 3 then
    // replaces the server's 1. PiggyPassStage does so only on the way in: 7 beats 2, but the
    // upload writes 1 over the server's 6. Coins take the server's 500 on a first merge, keep the
    // device's 100 when the server has 0 and 100 is pending, and keep the device's 100 against 900
    // once the first merge is done. With no pending change and no server key, 30 diamonds become
    // 0.
    const Case cases[] = {
        {"higher wins both ways", &LocalUser::PiggyLevel, "PiggyLevel", 2, 3, false, {}, 3, 3, 1, 3},
        {"higher wins, device writes", &LocalUser::AchievementPoint, "AchievementPoint", 5, 9, false, {}, 9, 4, 9, 4},
        {"a key missing on the server reads 0", &LocalUser::PiggyLevel, "PiggyLevel", 4, {}, false, {}, 4, 4, {}, 4},
        {"pass stage: higher in, device out", &LocalUser::PiggyPassStage, "PiggyPassStage", 7, 2, false, {}, 7, 1, 6, 1},
        {"fresh install takes the server's coins", &LocalUser::Coins, "UserCoin", 100, 500, false, 100, 500, 500, 500, 500},
        {"fresh install keeps coins the server has not seen", &LocalUser::Coins, "UserCoin", 100, 0, false, 100, 100, 100, 0,
         100},
        {"a later merge keeps the device's coins", &LocalUser::Coins, "UserCoin", 100, 900, true, {}, 100, 100, 900, 100},
        {"diamonds follow the same rule", &LocalUser::Money, "UserMoney", 30, 80, false, {}, 80, 80, 80, 80},
        {"the first merge with nothing on the server", &LocalUser::Money, "UserMoney", 30, {}, false, {}, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The merge below sets "CloudSync_FirstInstall", so without emptying the store every later
        // row would run as a later merge and the fresh-install rows would fail.
        DB::DeleteAll();
        server->m_userData = Value::object();
        if (c.firstMergeDone) DB::SetInt("CloudSync_FirstInstall", 1);
        user.*c.field = c.device;
        DB::SetInt(c.key, c.device);
        // Only the change the case names is pending (storing the device's value counted one).
        if (c.pendingChange) DB::SetInt(std::string(c.key) + "_Change", *c.pendingChange);
        else DB::DeleteKey(std::string(c.key) + "_Change");
        // Left unset when the row has no server value: an absent key and a stored 0 are separate
        // cases.
        if (c.onServer) server->Item(c.key, *c.onServer);

        CloudSyncManager::SyncDataToClient(nullptr);
        EXPECT_EQ(user.*c.field, c.merged);
        // The default of -1 keeps a missing key apart from a stored 0, which the last row expects.
        EXPECT_EQ(DB::GetInt(c.key, -1), c.merged);
        EXPECT_EQ(DB::GetInt("CloudSync_FirstInstall", 0), 1);
        if (std::string(c.key) == "UserCoin" || std::string(c.key) == "UserMoney") {
            // The key must be removed, not set to 0, and a later merge settles it just as the
            // first one does.
            EXPECT_FALSE(DB::HasKey(std::string(c.key) + "_Change")) << "the change is settled";
            EXPECT_EQ(DB::GetInt(std::string("Mix") + c.key, 0), 1);
        }

        // Only the record's field changes here; the store keeps the merged value. For
        // AchievementPoint the store holds 9 and the field 4, and 4 is uploaded, so the upload
        // reads the record.
        user.*c.field = c.uploadDevice;
        if (c.uploadServer) server->Item(c.key, *c.uploadServer);
        else server->Remove(c.key);
        CloudSyncManager::SyncDataToCloud();
        ASSERT_EQ(server->Has(c.key), c.uploaded.has_value());
        if (c.uploaded) {
            EXPECT_EQ(server->Get<int>(c.key), *c.uploaded);
        }
    }
    // The log is cleared only in SetUp, so this covers both passes of all rows.
    EXPECT_FALSE(Logged(CloudSyncManager::kSyncError));
}

// This field has two store keys, its sync key and the one the record reads at start. Writing only
// the first would bring the old progress back after a restart.
TEST_F(CloudSyncManagerTest, AMergedSevenDayProgressIsStoredWhereTheRecordLoadsItToo) {
    user.SevenDayProgress = 1;
    server->Item("SevenDayProgress", 4);
    CloudSyncManager::SyncDataToClient(nullptr);
    EXPECT_EQ(user.SevenDayProgress, 4);
    EXPECT_EQ(DB::GetInt("SevenDayProgress", 0), 4);
    EXPECT_EQ(DB::GetInt("7DayRewardProgress", 0), 4) << "the key the record loads at the next start";
}

TEST_F(CloudSyncManagerTest, AKeyThatFailsIsLoggedAndSkippedWhileTheOthersStillTravel) {
    user.PiggyLevel = 2;
    user.AchievementPoint = 5;
    server->Item("PiggyLevel", "three");  // no number
    server->Item("AchievementPoint", 9);
    CloudSyncManager::SyncDataToClient(nullptr);
    // The key is joined directly to "err:", without a space, hence the odd-looking text.
    EXPECT_TRUE(Logged(std::string(CloudSyncManager::kSyncError) + "PiggyLevelerr:"));
    EXPECT_EQ(user.PiggyLevel, 2) << "left as it was";
    EXPECT_EQ(user.AchievementPoint, 9) << "a later key still merges";

    // Removes the download's error line, which would otherwise satisfy the same check for the
    // upload.
    platform::Log::clear();
    user.AchievementPoint = 6;
    user.Coins = 70;
    CloudSyncManager::SyncDataToCloud();
    EXPECT_TRUE(Logged(std::string(CloudSyncManager::kSyncError) + "PiggyLevelerr:")) << "the upload logs it the same way";
    // The unreadable server value stays as it was, although the device has a valid 2 for this key.
    EXPECT_EQ(server->Get<std::string>("PiggyLevel"), "three");
    EXPECT_EQ(server->Get<int>("AchievementPoint"), 6);
    EXPECT_EQ(server->Get<int>("UserCoin"), 70);
}

TEST_F(CloudSyncManagerTest, CustomerKeysGoThroughTheirConvertersInDeclarationOrderAndOthersAreSkipped) {
    std::vector<std::string> toClient, toCloud;
    // Added in the opposite order to the record's declaration, so that the lists below show which
    // order is followed.
    CloudSyncManager::AddCustomerSyncMethod(
        "TeamId", [&](const std::string& k) { toClient.push_back(k); }, [&](const std::string& k) { toCloud.push_back(k); });
    CloudSyncManager::AddCustomerSyncMethod(
        "HeadUrl", [&](const std::string& k) { toClient.push_back(k); }, [&](const std::string& k) { toCloud.push_back(k); });
    // A key takes converters once; adding it again throws even when both converters are null.
    EXPECT_THROW(CloudSyncManager::AddCustomerSyncMethod("TeamId", nullptr, nullptr), std::logic_error);

    std::vector<std::string> heard;
    // Adding a listener returns the number by which it is removed below.
    const int down = CloudSyncManager::AddOnSyncDataToClient([&] { heard.push_back("down"); });
    const int up = CloudSyncManager::AddOnSyncDataToCloud([&] { heard.push_back("up"); });
    bool done = false;
    CloudSyncManager::SyncDataToClient([&] { done = true; });
    CloudSyncManager::SyncDataToCloud();
    EXPECT_TRUE(done);
    EXPECT_EQ(toClient, (std::vector<std::string>{"HeadUrl", "TeamId"})) << "the record's order, not the adding order";
    EXPECT_EQ(toCloud, (std::vector<std::string>{"HeadUrl", "TeamId"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(server->Has("RoomGroup1")) << "a Customer key without converters travels neither way";
    CloudSyncManager::RemoveOnSyncDataToClient(down);
    CloudSyncManager::RemoveOnSyncDataToCloud(up);
    // Another upload after the removal: `heard` keeps its two entries, so the removed listener was
    // not called.
    CloudSyncManager::SyncDataToCloud();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(CloudSyncManagerTest, ANewAccountTakesEveryFieldsValueAndTheKeysAreTheDeclaration) {
    user.Coins = 120;
    user.NickName = "Mira";
    // The values come straight from the registered player record, filed under their sync keys:
    // `Coins` as "UserCoin", `NickName` as "DisplayName".
    const Value values = CloudSyncManager::GetNeedSyncData();
    EXPECT_EQ(values.value("UserCoin", 0), 120);
    EXPECT_EQ(values.value("DisplayName", ""), "Mira");
    EXPECT_FALSE(values.contains("RoomGroup11")) << "an empty text leaves the account's own value";
    EXPECT_FALSE(values.contains("HeadUrl"));
    const std::vector<std::string> keys = CloudSyncManager::GetSyncKeys();
    ASSERT_EQ(keys.size(), LocalUser::CloudFields().size());
    EXPECT_EQ(keys.front(), "HeadUrl");
    EXPECT_EQ(keys.back(), "RoomGroup11");
}

}  // namespace
}  // namespace tovanest
