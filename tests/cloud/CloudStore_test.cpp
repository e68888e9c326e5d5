// The cloud store's clearing of the local copies of the synchronised fields.
#include "cloud/CloudStore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cloud/CloudSyncManager.h"
#include "framework/data/DB.h"
#include "platform/testing/TestHost.h"
#include "player/LocalUser.h"

namespace tovanest {
namespace {

// Fills three groups of keys, clears, and looks at each group again: the declared sync keys and
// the currency and room keys must go, the account and device keys must stay.
TEST(CloudStore, ClearingLocalProgressDeletesTheSynchronisedKeysAndNoOther) {
    platform::TestHost host;
    LocalUser user;
    CloudSyncManager::Reset();
    CloudSyncManager::SetSyncLocalObject(user);
    const auto keys = CloudSyncManager::GetSyncKeys();
    // An empty list would let both loops over the keys pass without checking anything.
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) DB::SetString(key, "1");
    for (const char* key : {"UserCoin", "UserMoney", "RoomGroup1"}) DB::SetInt(key, 5);
    for (const char* key : {"CloudAccount", "AutoGenDevicesId", "GameInstalled"}) DB::SetString(key, "kept");

    CloudStore store;
    store.ClearLocalProgress();
    for (const std::string& key : keys) EXPECT_FALSE(DB::HasKey(key)) << key;
    for (const char* key : {"UserCoin", "UserMoney", "RoomGroup1"}) EXPECT_FALSE(DB::HasKey(key)) << key;
    for (const char* key : {"CloudAccount", "AutoGenDevicesId", "GameInstalled"}) {
        EXPECT_EQ(DB::GetString(key), "kept") << key;
    }
    // `store` is still alive at this point, which is what makes a second construction throw.
    EXPECT_THROW(CloudStore second, std::logic_error) << "one store per process";
    // The manager's state is static and refers to the local `user`, so it is reset before that
    // object is destroyed.
    CloudSyncManager::Reset();
}

}  // namespace
}  // namespace tovanest
