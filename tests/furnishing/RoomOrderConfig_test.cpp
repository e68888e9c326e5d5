#include "furnishing/RoomOrderConfig.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/DB.h"
#include "tests/furnishing/RoomTestSupport.h"

namespace tovanest {
namespace {

using platform::LogLevel;

using RoomOrderTest = RoomWorld;

constexpr const char* kFillLog = "个房间，补充";
constexpr const char* kShortLog = "配置不足以填充房间列表.";

// The designer list [5, 2] over the fixture catalogue (7 scores 10, 8 scores 30, the others 0).
TEST_F(RoomOrderTest, TheOrderIsSeededPaddedAndStoredWhenItChanged) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: nothing stored
        int rooms;
        std::vector<int> order;
        const char* storedAfter;  // nullptr: nothing stored
        bool fillLogged;
        bool shortLogged;
    };
    const Case cases[] = {
        {"seeded and padded by score", nullptr, 4, {5, 2, 8, 7}, R"({"orders":[5,2,8,7]})", true, false},
        {"seeded, long enough: stored as seeded", nullptr, 2, {5, 2}, R"({"orders":[5,2]})", false, false},
        {"stored repeats dropped, not stored", R"({"orders":[2,2,5]})", 2, {2, 5}, R"({"orders":[2,2,5]})", false, false},
        {"stored order grows with a release", R"({"orders":[5,2]})", 3, {5, 2, 8}, R"({"orders":[5,2,8]})", true, false},
        {"too few rooms to fill", R"({"orders":[5,2,8,12]})", 6, {5, 2, 8, 12, 7}, R"({"orders":[5,2,8,12,7]})", true, true},
        {"an empty stored order is seeded", R"({"orders":[]})", 2, {5, 2}, R"({"orders":[5,2]})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Log::clear();
        if (c.stored) {
            DB::SetString(RoomOrderConfig::kStoreKey, c.stored);
        } else {
            DB::DeleteKey(RoomOrderConfig::kStoreKey);
        }
        SetReleasedRooms(c.rooms);
        RoomOrderConfig& config = OrderFrom({5, 2});
        config.Init();
        EXPECT_EQ(config.localRoomOrder.orders, c.order);
        if (c.storedAfter) {
            EXPECT_EQ(DB::GetString(RoomOrderConfig::kStoreKey, ""), c.storedAfter);
        } else {
            EXPECT_FALSE(DB::HasKey(RoomOrderConfig::kStoreKey));
        }
        EXPECT_EQ(platform::Log::contains(LogLevel::Info, kFillLog), c.fillLogged);
        EXPECT_EQ(LoggedError(kShortLog), c.shortLogged);
    }
}

// A drawn order is the player's for good, also one that is only the designer list: the next
// start reads it back, whatever the designer list says by then, and a later release only
// appends.
TEST_F(RoomOrderTest, TheOrderSurvivesARestart) {
    SetReleasedRooms(2);
    OrderFrom({5, 2}).Init();
    ASSERT_EQ(RoomOrderConfig::Instance().localRoomOrder.orders, (std::vector<int>{5, 2}));

    RoomOrderConfig::ResetInstance();  // the next start
    SetReleasedRooms(4);
    RoomOrderConfig& next = OrderFrom({2, 9});
    next.Init();
    EXPECT_EQ(next.localRoomOrder.orders, (std::vector<int>{5, 2, 8, 7}));
    EXPECT_EQ(next.GetRoomIndex(8), 2);
    EXPECT_EQ(DB::GetString(RoomOrderConfig::kStoreKey, ""), R"({"orders":[5,2,8,7]})");
}

// Text that is not an order is kept in the store for someone to look at; the run goes on with
// the designer order.
TEST_F(RoomOrderTest, AnUnreadableStoredOrderIsLoggedAndLeftAlone) {
    DB::SetString(RoomOrderConfig::kStoreKey, "{\"orders\":[5,");
    SetReleasedRooms(3);
    RoomOrderConfig& config = OrderFrom({5, 2});
    config.Init();
    EXPECT_TRUE(LoggedError("The stored room order cannot be read"));
    EXPECT_EQ(config.localRoomOrder.orders, (std::vector<int>{5, 2, 8}));
    EXPECT_EQ(DB::GetString(RoomOrderConfig::kStoreKey, ""), "{\"orders\":[5,");
}

// Indices outside the order or beyond the released rooms name no room (0), with the log; they
// never fall back to the first room, so "the next room" cannot be room 0 again.
TEST_F(RoomOrderTest, LookupsOutsideTheOrderFindNoRoom) {
    DB::SetString(RoomOrderConfig::kStoreKey, R"({"orders":[5,2,8]})");
    SetReleasedRooms(3);
    RoomOrderConfig& config = OrderFrom({5, 2});
    config.Init();
    SetReleasedRooms(4);  // a release the order has not grown to yet
    struct Case {
        int index;
        int roomId;
    };
    for (const Case c : {Case{0, 5}, Case{2, 8}, Case{-1, 0}, Case{3, 0}, Case{4, 0}}) {
        SCOPED_TRACE(c.index);
        platform::Log::clear();
        EXPECT_EQ(config.GetRoomId(c.index), c.roomId);
        EXPECT_EQ(LoggedError("房间索引越界，请检查房间开启顺序配置和最大房间数配置，房间索引：" + std::to_string(c.index)),
                  c.roomId == 0);
    }
    SetReleasedRooms(2);
    EXPECT_EQ(config.GetRoomId(2), 0) << "beyond the released rooms";

    EXPECT_EQ(config.GetRoomIndex(2), 1);
    EXPECT_EQ(config.GetRoomIndex(7), -1);
    EXPECT_TRUE(LoggedError("房间不在索引中：7"));
    EXPECT_TRUE(config.IsInPackageRoom(2));
    EXPECT_FALSE(config.IsInPackageRoom(8));
}

// With no order config in the settings the shared instance is an empty one, said so once.
TEST_F(RoomOrderTest, TheSharedInstanceComesFromTheSettings) {
    settings.roomOrderConfig = RoomOrderConfig{};
    settings.roomOrderConfig->roomIndexA = {7, 5};
    EXPECT_FALSE(RoomOrderConfig::HasInstance());
    EXPECT_EQ(RoomOrderConfig::Instance().roomIndexA, (std::vector<int>{7, 5}));
    settings.roomOrderConfig->roomIndexA = {9};
    EXPECT_EQ(RoomOrderConfig::Instance().roomIndexA, (std::vector<int>{7, 5})) << "kept from the first use";

    RoomOrderConfig::ResetInstance();
    settings.roomOrderConfig.reset();
    EXPECT_TRUE(RoomOrderConfig::Instance().roomIndexA.empty());
    EXPECT_TRUE(LoggedError("The settings hold no room order config"));
}

}  // namespace
}  // namespace tovanest
