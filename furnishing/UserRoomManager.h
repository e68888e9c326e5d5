#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Singleton.h"
#include "platform/json/Record.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace tovanest {

struct CommonRewards;
struct FurnitureData;
struct RoomData;
struct ViewData;

// The player's side of the house: for every reached room (room indices 0 .. AvailableRoomIndex
// of the player record; every index below it is a finished room) the pieces built and their
// styles. It loads and repairs the records at start, stores each room's record under
// "UserRoomData" + room index and asks for an upload after every change, decides which pieces
// the build screen offers, counts what the coins pay for, records purchases and style changes,
// pays a finished room's rewards, opens the next room, and builds and merges the rooms' cloud
// groups (three rooms to a synced field "RoomGroup" + g).
// What a second UserRoomManager throws.
inline constexpr char kDuplicateRoomManager[] = "重复的单例";

// Made once by the start screen; a second one throws.
class UserRoomManager : public Singleton<UserRoomManager, kDuplicateRoomManager> {
public:
    static constexpr const char* TAG = "UserRoomManager";
    static constexpr const char* KEY_USER_ROOM = "UserRoomData";
    static constexpr const char* KEY_USER_ROOM_OLD = "UserRoom";
    // Rooms per cloud group.
    static constexpr int kGroupSlots = 3;
    // The most pieces the build screen offers at once.
    static constexpr int kCanBuildCount = 4;

    // One built piece: its furniture id and its chosen style (1: the first).
    struct FurnitureInfo {
        int furnitureId = 0;
        int currentObjId = 1;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(furnitureId), PJ_FIELD(currentObjId)};
    };

    // One room's record: the room id and the pieces built, in the order they were recorded.
    struct UserRoom {
        int roomId = 0;
        std::vector<FurnitureInfo> furnitures;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(roomId), PJ_FIELD(furnitures)};

        // The first entry of that piece; none when it is not built.
        FurnitureInfo* GetFurniture(int furnitureId);
        const FurnitureInfo* GetFurniture(int furnitureId) const;
        // As many entries as the catalogue room has pieces.
        bool IsFinish() const;
        // Stores the record under the room index of its room id and asks for an upload; a room
        // the order does not hold is not stored (logged).
        void Save() const;
    };

    // Cloud group records, written compactly: {"r":[{"i":12,"f":[{"i":3,"o":1}]},...]}.
    struct F {
        int i = 0;  // furniture id
        int o = 0;  // style id

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(i), PJ_FIELD(o)};
    };
    struct R {
        int i = 0;  // room id; 0: no room in this slot
        std::vector<F> f;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(i), PJ_FIELD(f)};
    };
    struct G {
        std::vector<R> r = std::vector<R>(kGroupSlots);

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(r)};
    };

    UserRoomManager();  // throws "重复的单例" when one exists
    ~UserRoomManager();
    UserRoomManager(const UserRoomManager&) = delete;
    UserRoomManager& operator=(const UserRoomManager&) = delete;

    static inline UserRoomManager*& Instance = s_instance;

    // ---- loading and repair ----
    // Loads and repairs the records of rooms 0 .. AvailableRoomIndex. Blank or unreadable
    // stored text (logged) counts as a record without furniture.
    void LoadUserRoomData();
    // Repairs a record against the catalogue and saves it when it changed: repeated pieces go
    // first; a room below the room being built gets every piece; the room being built loses
    // pieces the room no longer has and gets offered ones in their place, or, when it holds more
    // pieces than the room has, becomes exactly the room's pieces; unknown styles become 1.
    void CheckUserRoom(int roomIndex, UserRoom& userRoom);
    // Moves a record stored under the old key "UserRoom" + room id to the new key.
    void ConvertOldRoomData(int roomIndex, const UserRoom& userRoom);

    // ---- queries ----
    // The record of a room index; none (logged) when there is none.
    UserRoom* GetUserRoom(int index);
    const FurnitureInfo* GetFurniture(int roomIndex, int furnitureId);
    bool IsFinishedRoom(int roomIndex);
    // A next room can be opened: the room being built is finished, it is not the last released
    // room, and the order and the catalogue have a room after it.
    bool CheckNewRoomUnlock();
    // Rebuilds the offered pieces of a room: at a start the list begins empty; after a purchase
    // the bought piece leaves it and the first piece added takes its place. Up to 4 pieces, the
    // unbuilt ones of the lowest priority, the lowest order of each group 1..10.
    void RefreshCanBuildList(int roomIndex);
    std::vector<int> GetCanBuildFurnituresId(int roomIndex);
    // How many offered pieces the coins pay for, taken in list order: a piece dearer than the
    // coins left (or without a price) is skipped, and the count ends when no coin is left.
    int GetCanBuildCount(int roomIndex);
    // The room's total price and the price of its built pieces, at the level of the room being
    // built.
    void GetRoomCoinInfo(int roomIndex, int& totalCoin, int& usedCoin);
    float GetCurrentBuildPercent(int roomIndex);
    std::string GetCurrentBuildProgressStr(int roomIndex);
    std::string GetLastBuildProgressStr(int roomIndex);
    float GetCurrentBuildCountProgress(int roomIndex);
    float GetLastBuildCountProgress(int roomIndex);
    // What finishing the room pays: the last reward entry of its room id, else the default one.
    const CommonRewards& GetRoomReward(int roomIndex);

    // ---- the room on the home screen ----
    using Callback = std::function<void()>;
    // The gap between two pieces regrowing in the finished-room ceremony.
    static constexpr float kCompleteGap = 0.35f;

    // Shows a room on the home screen: with `refreshRoom` its pieces, background and ambient
    // effects are placed anew; the home camera turns on; unless `blockHUD` (the new-room ceremony
    // is about to open) the home screen shows; the paused music comes back.
    void EnterAvaliableRoom(int roomIndex, bool refreshRoom, bool blockHUD);
    // The room index last entered and whether the home screen was held back then.
    int EnteredRoom = -1;
    bool HeldHud = false;
    // Destroys the picture object of every furniture slot (the home state's unload; counted).
    void ClearFurnitures();
    int ClearFurnituresCount = 0;
    // Fits the room to the screen and places every piece that shows something: a built piece its
    // chosen style, an unbuilt one its base object.
    void LoadAvaliableRoomFurnitures(int roomIndex);
    // Rebuilds the background "ObjBg" and the ambient effects, and keeps the room's music.
    void RefreshStaticRes(int roomIndex);
    // Shows `view` for the piece (object "Obj" + id + "_" + resName in the piece's layer). A view
    // already shown is kept. With `refreshBase` its sprites draw one step lower. With `withAgile`
    // the piece grows in (after `delay`, 1 s later with `withParticle`, which plays the build
    // particles at once) while the old object stays until it has grown; then `callBack`.
    void RefreshFurniture(const FurnitureData& furniture, const ViewData& view, bool refreshBase, bool withAgile,
                          bool withParticle, float delay, Callback callBack);
    // The piece's object, or none (an empty slot or an id outside 1..30).
    platform::SceneObject* GetFurniturePrefab(const FurnitureData& furniture) const;
    void EffectMakerPlay(platform::Transform& trans);
    void GrowAnimMakerPlay(platform::Transform& trans, Callback onStart, Callback onComplete, float delay, bool needEndEffect);
    // The finished-room ceremony: every piece back to its base object or hidden, then each grows
    // into its style 0.35 s apart in display order, and the completion effect; `onFinish` 2 s
    // after the effect starts. A room without pieces never finishes.
    void HideAllFurniture(int roomIndex);
    void PlayNewCompleteEffect(int roomIndex, Callback onFinish);
    // Ascending by unlockPriority, unlockGroup, unlockOrder.
    static void RoomDisplaySort(std::vector<FurnitureData>& room);
    void PlayFurnitureCompleteEffect(Callback onFinish);
    // Switches the home screen to another room (reloads the home state on it); refused with a tip
    // while the room's bundles download.
    void OnRoomChange(int roomIndex);
    // Developer jump: the index becomes the room being built and the rooms reload. False outside
    // 0 .. maxRoomCount - 1.
    bool JumpToNewRoom(int roomIndex);
    // The record of a room index without logging; none when there is none.
    const UserRoom* FindUserRoom(int index) const;
    // The view a built piece shows: the style of its record (style 1's when the record names none).
    static const ViewData* BuiltView(const FurnitureData& furniture, int currentObjId);

    // ---- changes ----
    // Records a purchase with style 1 and saves. Refused (false, logged) for a room without a
    // record, a piece the room lacks, a piece without a price at the build level, or a piece
    // already built.
    bool UnlockFurniture(int roomIndex, int furnitureId);
    // Gives a built piece another style and saves; a piece not built is logged and left.
    void ChangeFurniture(int roomIndex, int furnitureId, int objId);
    void FinishCurrentRoom(int roomIndex);
    void SendRoomReward(int roomIndex);
    void OnCompleteAllRoom();
    // Opens the next room: the player record moves on and the new room gets an empty record.
    void UnlockNewRoom();

    // ---- cloud groups ----
    // Group g (from 1): the reached rooms at indices 3(g-1) .. 3(g-1)+2.
    G GetRoomGroupSyncData(int groupId);
    // The compact JSON text of GetRoomGroupSyncData.
    std::string GetRoomGroupSyncText(int groupId);
    // Merges a downloaded group: a slot of the local room (same room id) with more pieces than
    // the local record replaces its list (pieces the room lacks dropped, unknown styles 1) and is
    // saved; every merged slot is then repaired. Unreadable text is logged and ignored.
    void SyncCloudDataToRoom(int groupId, std::string_view serverValue);
    // The server knows a later room: every record becomes an empty one of its order's room
    // until the group merges fill them; the repair of every record waits for CompleteCloudMerge
    // (run by the merge of the last released group).
    void ReloadUserRoomIndex();
    // Repairs every record after a download's merges, when a reset is waiting for it.
    void CompleteCloudMerge();

    int CurrentUnlockFurniture() const { return m_CurrentUnlockFurniture; }

private:
    void DestroyFurnitureObjects();
    static std::string RoomKey(int roomIndex);
    // Drops repeated entries of a piece, keeping the first; true when any went.
    static bool RemoveRepeated(UserRoom& userRoom);
    // Walks the entries from the last: removes pieces the room lacks, resets unknown styles.
    static bool DropUnknown(const RoomData& room, UserRoom& userRoom);
    void AddCanBuild(int furnitureId);
    // One downloaded group into the records (SyncCloudDataToRoom without the closing repair).
    void MergeGroup(int groupId, std::string_view serverValue);
    // The offer rule against a given record (none: nothing built).
    void RefreshCanBuildList(int roomIndex, const UserRoom* record);

    std::map<int, UserRoom> m_userRooms;
    int m_CurrentUnlockFurniture = -1;
    std::vector<int> m_canBuildFurnituresId;
    // Where the next offered piece goes after a purchase's removal; -1: at the end.
    int m_canBuildHole = -1;
    bool m_repairAfterMerge = false;
};

}  // namespace tovanest
