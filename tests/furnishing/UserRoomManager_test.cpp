#include "furnishing/UserRoomManager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginManagerCalls.h"
#include "framework/data/DB.h"
#include "furnishing/BuildProgressRewardSetting.h"
#include "player/LocalUser.h"
#include "tests/furnishing/RoomTestSupport.h"

namespace tovanest {
namespace {

using platform::LogLevel;

// Piece ids of room 12 (see RoomTestSupport.h).
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6;

// The order [12, 7, 5] (room 12 has 6 pieces, room 7 three, room 5 two), all three released.
class UserRooms : public RoomWorld {
protected:
    UserRooms() { OrderFrom({12, 7, 5}).Init(); }

    static std::string Key(int index) { return UserRoomManager::KEY_USER_ROOM + std::to_string(index); }
    // A fresh start of the rooms: a new manager that loads the store.
    UserRoomManager& Start(int availableRoomIndex) {
        LocalUser::Current().AvailableRoomIndex = availableRoomIndex;
        manager.reset();
        manager = std::make_unique<UserRoomManager>();
        manager->LoadUserRoomData();
        return *manager;
    }
    std::string Record(int index) { return platform::json::toJson(*manager->GetUserRoom(index)); }

    CloudLoginManager cloud;
    std::unique_ptr<UserRoomManager> manager;
};

TEST_F(UserRooms, OnlyOneManagerAtATime) {
    UserRoomManager first;
    EXPECT_THROW(UserRoomManager{}, std::logic_error);
    EXPECT_EQ(UserRoomManager::Instance, &first);
}

// Room 12 in catalogue order: A(1,1,2) B(1,1,1) C(1,2,5) D(2,1,1) E(1,3,1) F(1,1,1) as
// (priority, group, order). Each purchase hands its place to the next offer; the others stay.
TEST_F(UserRooms, OffersFollowPriorityGroupAndOrder) {
    UserRoomManager& rooms = Start(0);
    struct Step {
        int buy;  // 0: only look
        std::vector<int> offered;
    };
    const Step steps[] = {
        {0, {B, F, C, E}},  // D waits for priority 2, A for B and F
        {B, {F, C, E}},     // F is offered already; A's order is still above F's
        {F, {A, C, E}},     // A takes F's place
        {A, {C, E}},
        {C, {E}},
        {E, {D}},  // only priority 2 is left
        {D, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.buy);
        if (step.buy) {
            ASSERT_TRUE(rooms.UnlockFurniture(0, step.buy));
        }
        EXPECT_EQ(rooms.GetCanBuildFurnituresId(0), step.offered);
    }
    EXPECT_TRUE(rooms.IsFinishedRoom(0));

    // The next start begins from an empty list: the same rule, no places kept.
    DB::SetString(Key(0), R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":1},{"furnitureId":6,"currentObjId":1}]})");
    EXPECT_EQ(Start(0).GetCanBuildFurnituresId(0), (std::vector<int>{A, C, E}));
}

// The offers of room 12 are B 100, F 300, C 100, E 200, walked in that order: a piece dearer than
// the coins left is skipped, the walk ends when no coin is left. A piece with no price at the
// build level (RoomLevelArray [9]: a level no piece prices) is never affordable.
TEST_F(UserRooms, AffordableCountWalksTheOffersWithTheCoins) {
    struct Case {
        int coins;
        std::vector<int> levels;
        int count;
    };
    const Case cases[] = {
        {250, {1}, 2},   // B, then F skipped, C; E dearer than the 50 left
        {0, {1}, 0},     // nothing
        {100, {1}, 1},   // B leaves no coin
        {400, {1}, 2},   // B and F spend it all
        {1000, {1}, 4},  // all four
        {1000, {9}, 0},  // no price, no purchase
    };
    UserRoomManager& rooms = Start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        LocalUser::Current().Coins = c.coins;
        settings.RoomLevelArray = c.levels;
        EXPECT_EQ(rooms.GetCanBuildCount(0), c.count);
    }
}

// Repairs at start, one stored record each. Records that need no repair are not written again
// (their stored text keeps its spacing).
TEST_F(UserRooms, RecordsAreRepairedAgainstTheCatalogue) {
    struct Case {
        const char* name;
        int available;
        int index;
        const char* stored;
        const char* record;  // in memory, compact
        bool saved;
    };
    const Case cases[] = {
        {"a finished room gets its missing pieces and loses what the room lacks", 1, 0,
         R"({"roomId":12,"furnitures":[{"furnitureId":1,"currentObjId":2},{"furnitureId":99,"currentObjId":1},{"furnitureId":3,"currentObjId":5}]})",
         R"({"roomId":12,"furnitures":[{"furnitureId":1,"currentObjId":2},{"furnitureId":3,"currentObjId":1},{"furnitureId":2,"currentObjId":1},{"furnitureId":4,"currentObjId":1},{"furnitureId":5,"currentObjId":1},{"furnitureId":6,"currentObjId":1}]})",
         true},
        {"the room being built refills a removed piece from the offers", 0, 0,
         R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":1},{"furnitureId":6,"currentObjId":2},{"furnitureId":99,"currentObjId":1},{"furnitureId":3,"currentObjId":1},{"furnitureId":5,"currentObjId":1}]})",
         R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":1},{"furnitureId":6,"currentObjId":2},{"furnitureId":3,"currentObjId":1},{"furnitureId":5,"currentObjId":1},{"furnitureId":1,"currentObjId":1}]})",
         true},
        {"an over-full room being built becomes exactly its pieces, valid styles kept", 1, 1,
         R"({"roomId":7,"furnitures":[{"furnitureId":3,"currentObjId":2},{"furnitureId":1,"currentObjId":1},{"furnitureId":2,"currentObjId":9},{"furnitureId":99,"currentObjId":1}]})",
         R"({"roomId":7,"furnitures":[{"furnitureId":1,"currentObjId":1},{"furnitureId":2,"currentObjId":1},{"furnitureId":3,"currentObjId":2}]})",
         true},
        {"repeated pieces go first and do not finish the room", 1, 1,
         R"({"roomId":7,"furnitures":[{"furnitureId":1,"currentObjId":2},{"furnitureId":1,"currentObjId":1},{"furnitureId":1,"currentObjId":1},{"furnitureId":2,"currentObjId":1}]})",
         R"({"roomId":7,"furnitures":[{"furnitureId":1,"currentObjId":2},{"furnitureId":2,"currentObjId":1}]})",
         true},
        {"a sound record is not written again", 1, 1,
         R"({"roomId": 7, "furnitures": [{"furnitureId": 1, "currentObjId": 2}]})",
         R"({"roomId":7,"furnitures":[{"furnitureId":1,"currentObjId":2}]})", false},
        {"a record of another room takes the order's room", 0, 0,
         R"({"roomId": 99, "furnitures": [{"furnitureId": 2, "currentObjId": 1}]})",
         R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":1}]})", true},
        {"blank text is a record without furniture", 0, 0, "  ", R"({"roomId":12,"furnitures":[]})", false},
        {"unreadable text is a record without furniture", 0, 0, R"({"roomId":12,"furn)",
         R"({"roomId":12,"furnitures":[]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB::DeleteAll();
        DB::SetString(Key(c.index), c.stored);
        const int uploads = CloudLoginManagerCalls::Of(&cloud).UploadRequestCount;
        Start(c.available);
        EXPECT_EQ(Record(c.index), c.record);
        EXPECT_EQ(DB::GetString(Key(c.index), ""), c.saved ? std::string(c.record) : std::string(c.stored));
        if (c.saved) {
            EXPECT_GT(CloudLoginManagerCalls::Of(&cloud).UploadRequestCount, uploads) << "every save asks for an upload";
        }
    }
    EXPECT_FALSE(manager->IsFinishedRoom(0));
}

TEST_F(UserRooms, RepairsOutsideTheReachedRoomsChangeNothing) {
    UserRoomManager& rooms = Start(1);
    UserRoomManager::UserRoom record{12, {{99, 1}}};
    for (int index : {-1, 2}) {
        rooms.CheckUserRoom(index, record);
        EXPECT_TRUE(LoggedError("检查房间时发生了索引越界，索引：" + std::to_string(index)));
    }
    EXPECT_EQ(record.furnitures.size(), 1u);
    EXPECT_EQ(rooms.GetUserRoom(2), nullptr);
    EXPECT_TRUE(LoggedError("房间数据出错：2"));
}

// A second tap on a bought piece, a piece the room lacks, a room without a record, a piece with
// no price at the build level: none is recorded.
TEST_F(UserRooms, PurchasesAreRefusedUnlessThePieceCanBeBought) {
    UserRoomManager& rooms = Start(0);
    ASSERT_TRUE(rooms.UnlockFurniture(0, B));
    EXPECT_EQ(rooms.CurrentUnlockFurniture(), B);
    struct Case {
        const char* name;
        int roomIndex;
        int furnitureId;
        std::vector<int> levels;
        const char* log;
    };
    const Case cases[] = {
        {"built already", 0, B, {1}, "is built already"},
        {"not in the room", 0, 9, {1}, "has no furniture 9"},
        {"no record", 1, A, {1}, "房间数据出错：1"},
        {"no price", 0, A, {0}, "Error Furniture config ------obj1_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.RoomLevelArray = c.levels;
        platform::Log::clear();
        EXPECT_FALSE(rooms.UnlockFurniture(c.roomIndex, c.furnitureId));
        EXPECT_TRUE(LoggedError(c.log));
    }
    EXPECT_EQ(Record(0), R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":1}]})");
    EXPECT_EQ(DB::GetString(Key(0), ""), Record(0));
    EXPECT_EQ(rooms.CurrentUnlockFurniture(), B);

    rooms.ChangeFurniture(0, B, 2);
    rooms.ChangeFurniture(0, C, 2);
    EXPECT_TRUE(LoggedError("Furniture 3 of room 0 is not built"));
    EXPECT_EQ(DB::GetString(Key(0), ""), R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":2}]})");
}

// Room 12 prices A..D 100, E 200, F 300: 900 in all.
TEST_F(UserRooms, ProgressCountsPiecesAndCoins) {
    struct Case {
        std::vector<int> built;
        const char* current;
        const char* last;
        int usedCoin;
    };
    const Case cases[] = {
        {{}, "0/6", "0/6", 0},
        {{B}, "1/6", "0/6", 100},
        {{B, F, C}, "3/6", "2/6", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        DB::DeleteAll();
        UserRoomManager& rooms = Start(0);
        for (int id : c.built) ASSERT_TRUE(rooms.UnlockFurniture(0, id));
        EXPECT_EQ(rooms.GetCurrentBuildProgressStr(0), c.current);
        EXPECT_EQ(rooms.GetLastBuildProgressStr(0), c.last);
        const int built = static_cast<int>(c.built.size());
        EXPECT_FLOAT_EQ(rooms.GetCurrentBuildCountProgress(0), built / 6.0f);
        EXPECT_FLOAT_EQ(rooms.GetLastBuildCountProgress(0), built < 2 ? 0.0f : (built - 1) / 6.0f);
        int total = 0;
        int used = 0;
        rooms.GetRoomCoinInfo(0, total, used);
        EXPECT_EQ(total, 900);
        EXPECT_EQ(used, c.usedCoin);
        EXPECT_FLOAT_EQ(rooms.GetCurrentBuildPercent(0), c.usedCoin / 900.0f);
    }
}

// Rooms are finished one after the other up to the last released room; finishing that one
// reports that every room is complete, and no room follows it.
TEST_F(UserRooms, FinishedRoomsOpenTheNextUpToTheLastReleasedRoom) {
    settings.buildProgressRewardSetting.Datas = {{7, {}}, {12, {}}, {7, {}}};
    UserRoomManager& rooms = Start(0);
    EXPECT_FALSE(rooms.CheckNewRoomUnlock());
    EXPECT_FALSE(LocalUser::Current().FinishAllRoom());
    for (int id : {A, B, C, D, E, F}) ASSERT_TRUE(rooms.UnlockFurniture(0, id));
    ASSERT_TRUE(rooms.CheckNewRoomUnlock());
    EXPECT_FALSE(LocalUser::Current().FinishAllRoom()) << "the room is done, but the next one can open";
    rooms.FinishCurrentRoom(0);
    EXPECT_EQ(RoomPlayerRecord::AcceptedRewardSources, (std::vector<std::string>{"FinishRoom"}));
    EXPECT_EQ(RoomPlayerRecord::CompleteAllRoomCount, 0);

    rooms.UnlockNewRoom();
    EXPECT_EQ(LocalUser::Current().AvailableRoomIndex, 1);
    EXPECT_EQ(DB::GetInt("AvailableRoomIndex", -1), 1);
    EXPECT_EQ(DB::GetString(Key(1), ""), R"({"roomId":7,"furnitures":[]})");
    EXPECT_EQ(RoomPlayerRecord::UnlockRoomReports, (std::vector<int>{1}));

    // The reward of a room id is its last entry; a room without one gets the default.
    EXPECT_EQ(&rooms.GetRoomReward(1), &settings.buildProgressRewardSetting.Datas[2].targets);
    EXPECT_EQ(&rooms.GetRoomReward(0), &settings.buildProgressRewardSetting.Datas[1].targets);
    EXPECT_EQ(&rooms.GetRoomReward(2), &settings.buildProgressRewardSetting.DefaultData.targets);

    for (int id : {1, 2, 3}) ASSERT_TRUE(rooms.UnlockFurniture(1, id));
    rooms.UnlockNewRoom();
    for (int id : {1, 2}) ASSERT_TRUE(rooms.UnlockFurniture(2, id));
    ASSERT_TRUE(rooms.IsFinishedRoom(2));
    rooms.FinishCurrentRoom(2);
    EXPECT_EQ(RoomPlayerRecord::CompleteAllRoomCount, 1);
    EXPECT_FALSE(rooms.CheckNewRoomUnlock());
    EXPECT_TRUE(LocalUser::Current().FinishAllRoom()) << "the last released room is done";
    rooms.UnlockNewRoom();
    EXPECT_EQ(LocalUser::Current().AvailableRoomIndex, 2);

    // A release of 4 rooms over an order of 3: past the order there is no room to open.
    SetReleasedRooms(4);
    platform::Log::clear();
    EXPECT_FALSE(rooms.CheckNewRoomUnlock());
    EXPECT_TRUE(LoggedError("房间数据配置出错,Index:3"));
    rooms.UnlockNewRoom();
    EXPECT_EQ(LocalUser::Current().AvailableRoomIndex, 2);
    EXPECT_EQ(RoomPlayerRecord::UnlockRoomReports, (std::vector<int>{1, 2}));
}

TEST_F(UserRooms, RoomsSurviveARestart) {
    UserRoomManager& rooms = Start(0);
    for (int id : {A, B, C, D, E, F}) ASSERT_TRUE(rooms.UnlockFurniture(0, id));
    rooms.ChangeFurniture(0, E, 2);
    rooms.UnlockNewRoom();
    ASSERT_TRUE(rooms.UnlockFurniture(1, 2));
    const std::string first = Record(0);
    const std::string second = Record(1);

    RoomOrderConfig::ResetInstance();
    OrderFrom({5, 7, 12}).Init();  // a new designer list does not move the player's rooms
    Start(1);
    EXPECT_EQ(Record(0), first);
    EXPECT_EQ(Record(1), second);
    EXPECT_EQ(manager->GetFurniture(0, E)->currentObjId, 2);
}

TEST_F(UserRooms, AnOldRecordMovesToTheNewKey) {
    UserRoomManager& rooms = Start(0);
    DB::SetString("UserRoom12", R"({"roomId":12,"furnitures":[{"furnitureId":3,"currentObjId":2}]})");
    rooms.ConvertOldRoomData(0, UserRoomManager::UserRoom{});
    EXPECT_FALSE(DB::HasKey("UserRoom12"));
    EXPECT_EQ(DB::GetString(Key(0), ""), R"({"roomId":12,"furnitures":[{"furnitureId":3,"currentObjId":2}]})");
}

}  // namespace
}  // namespace tovanest
