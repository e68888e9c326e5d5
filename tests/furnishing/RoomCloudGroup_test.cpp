#include "furnishing/UserRoomManager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cloud/CloudLoginManager.h"
#include "framework/data/DB.h"
#include "tests/furnishing/RoomTestSupport.h"

namespace tovanest {
namespace {

// The order [12, 7, 5, 2, 8, 9] of the fixture rooms, all six released: group 1 holds the
// rooms at indices 0..2 (12, 7, 5), group 2 those at 3..5 (2, 8, 9).
class RoomGroups : public RoomWorld {
protected:
    RoomGroups() {
        SetReleasedRooms(6);
        OrderFrom({12, 7, 5, 2, 8, 9}).Init();
    }
    static std::string Key(int index) { return UserRoomManager::KEY_USER_ROOM + std::to_string(index); }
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

// With room index 4 being built, group 2 carries the finished room 2 and room 8; its third slot
// lies beyond the reached rooms.
TEST_F(RoomGroups, AGroupCarriesTheReachedRoomsOfItsThreeSlots) {
    UserRoomManager& rooms = Start(4);
    ASSERT_TRUE(rooms.UnlockFurniture(4, 1));
    rooms.ChangeFurniture(4, 1, 2);
    EXPECT_EQ(rooms.GetRoomGroupSyncText(2), R"({"r":[{"i":2,"f":[{"i":1,"o":1}]},{"i":8,"f":[{"i":1,"o":2}]},{"i":0,"f":[]}]})");
    EXPECT_EQ(rooms.GetRoomGroupSyncText(3), R"({"r":[{"i":0,"f":[]},{"i":0,"f":[]},{"i":0,"f":[]}]})");
    const UserRoomManager::G first = rooms.GetRoomGroupSyncData(1);
    ASSERT_EQ(first.r.size(), 3u);
    EXPECT_EQ(first.r[0].i, 12);
    EXPECT_EQ(first.r[0].f.size(), 6u) << "a finished room goes up whole";
    EXPECT_EQ(first.r[2].i, 5);

    SetReleasedRooms(4);  // a slot beyond the released rooms stays empty too
    EXPECT_EQ(rooms.GetRoomGroupSyncText(2), R"({"r":[{"i":2,"f":[{"i":1,"o":1}]},{"i":0,"f":[]},{"i":0,"f":[]}]})");
}

// Merges into room 12, the room being built at index 0, whose record holds B, F, C, E.
TEST_F(RoomGroups, ADownloadedSlotReplacesOnlyAShorterRecordOfTheSameRoom) {
    constexpr const char* kLocal =
        R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":1},{"furnitureId":6,"currentObjId":1},{"furnitureId":3,"currentObjId":1},{"furnitureId":5,"currentObjId":1}]})";
    struct Case {
        const char* name;
        const char* server;
        const char* record;  // afterwards, in memory and in the store
        const char* log;     // an error expected, or nullptr
    };
    const Case cases[] = {
        {"more pieces: taken, less what the room lacks, unknown styles 1",
         R"({"r":[{"i":12,"f":[{"i":2,"o":2},{"i":6,"o":1},{"i":3,"o":1},{"i":99,"o":1},{"i":5,"o":7},{"i":1,"o":1}]},{"i":0,"f":[]},{"i":0,"f":[]}]})",
         R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":2},{"furnitureId":6,"currentObjId":1},{"furnitureId":3,"currentObjId":1},{"furnitureId":5,"currentObjId":1},{"furnitureId":1,"currentObjId":1}]})",
         nullptr},
        {"fewer pieces: the local record stays",
         R"({"r":[{"i":12,"f":[{"i":2,"o":2},{"i":6,"o":2},{"i":3,"o":2}]},{"i":0,"f":[]},{"i":0,"f":[]}]})", kLocal, nullptr},
        {"no pieces: nothing", R"({"r":[{"i":12,"f":[]}]})", kLocal, nullptr},
        {"another room in the slot: ignored",
         R"({"r":[{"i":7,"f":[{"i":1,"o":1},{"i":2,"o":1},{"i":3,"o":1},{"i":4,"o":1},{"i":5,"o":1}]}]})", kLocal,
         "holds room 7, the local room is 12; the slot is ignored"},
        {"unreadable text", R"({"r":[{"i":12,"f":[{"i":)", kLocal, "RoomGroup1 from the cloud cannot be read"},
        {"blank text", " \n", kLocal, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB::SetString(Key(0), kLocal);
        UserRoomManager& rooms = Start(0);
        platform::Log::clear();
        rooms.SyncCloudDataToRoom(1, c.server);
        EXPECT_EQ(Record(0), c.record);
        EXPECT_EQ(DB::GetString(Key(0), ""), c.record);
        if (c.log) {
            EXPECT_TRUE(LoggedError(c.log));
        }
    }
}

// The slot count is fixed at 3: a group of four slots still maps its second slot to index 4
// and never reaches a room through its fourth.
TEST_F(RoomGroups, AGroupHasThreeSlotsWhateverTheServerSends) {
    Start(4).SyncCloudDataToRoom(2, R"({"r":[{"i":2,"f":[]},{"i":8,"f":[{"i":1,"o":2}]},{"i":0,"f":[]},{"i":9,"f":[{"i":1,"o":2}]}]})");
    EXPECT_EQ(Record(4), R"({"roomId":8,"furnitures":[{"furnitureId":1,"currentObjId":2}]})");
    EXPECT_FALSE(DB::HasKey(Key(5)));

    // Slots beyond the reached rooms are ignored.
    Start(3);
    manager->SyncCloudDataToRoom(2, R"({"r":[{"i":2,"f":[{"i":1,"o":2}]},{"i":8,"f":[{"i":1,"o":2}]},{"i":0,"f":[]}]})");
    EXPECT_EQ(manager->GetUserRoom(4), nullptr);
    EXPECT_EQ(Record(3), R"({"roomId":2,"furnitures":[{"furnitureId":1,"currentObjId":1}]})")
        << "room 2 is being built and holds its one piece already";
}

// The server knows room index 2 while the device is at 0. The records start over empty and the
// groups fill them; a finished room the download left empty is completed once the last group
// has merged, so it never goes up empty.
TEST_F(RoomGroups, AResetIsFilledByTheGroupsAndRepairedAfterThem) {
    DB::SetString(Key(0), R"({"roomId":12,"furnitures":[{"furnitureId":2,"currentObjId":1}]})");
    UserRoomManager& rooms = Start(0);
    RoomPlayerRecord::SetAvailableRoomIndex(2, true);
    rooms.ReloadUserRoomIndex();
    EXPECT_EQ(Record(0), R"({"roomId":12,"furnitures":[]})");
    EXPECT_EQ(Record(2), R"({"roomId":5,"furnitures":[]})");

    rooms.SyncCloudDataToRoom(
        1, R"({"r":[{"i":12,"f":[{"i":1,"o":1},{"i":2,"o":1},{"i":3,"o":1},{"i":4,"o":2},{"i":5,"o":1},{"i":6,"o":1}]},{"i":7,"f":[]},{"i":5,"f":[{"i":1,"o":2}]}]})");
    EXPECT_EQ(Record(1), R"({"roomId":7,"furnitures":[]})") << "repaired only after the last group";
    rooms.SyncCloudDataToRoom(2, "");  // the last released group, empty on the server

    EXPECT_EQ(rooms.GetRoomGroupSyncText(1),
              R"({"r":[{"i":12,"f":[{"i":1,"o":1},{"i":2,"o":1},{"i":3,"o":1},{"i":4,"o":2},{"i":5,"o":1},{"i":6,"o":1}]},)"
              R"({"i":7,"f":[{"i":1,"o":1},{"i":2,"o":1},{"i":3,"o":1}]},{"i":5,"f":[{"i":1,"o":2}]}]})");
    EXPECT_EQ(DB::GetString(Key(1), ""), Record(1));
    EXPECT_TRUE(rooms.IsFinishedRoom(1));
    EXPECT_FALSE(rooms.IsFinishedRoom(2));

    // Without a reset waiting, the closing repair does nothing.
    DB::DeleteKey(Key(1));
    rooms.CompleteCloudMerge();
    EXPECT_FALSE(DB::HasKey(Key(1)));
}

}  // namespace
}  // namespace tovanest
