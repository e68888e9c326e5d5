#pragma once

#include <vector>

#include "furnishing/FurnitureData.h"
#include "furnishing/RoomData.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class SortingGroup;
class Transform;
}  // namespace platform

namespace tovanest {

// The room catalogue and the house's rooms as the home scene shows them. The catalogue is read
// from the asset "RoomSetting" once per start and answers lookups by room id and by room index
// (a position in the player's room order, RoomOrderConfig).
// Not there yet: the room display (entering a room, placing furniture objects, effects); only
// the room's depth layers and the tutorial's lift of one of them are here.
class RoomManager {
public:
    RoomManager() = delete;

    static constexpr const char* kSettingName = "RoomSetting";

    // Rebuilds the catalogue from the loaded asset "RoomSetting" (empty, logged, when no loaded
    // bundle has it).
    static void LoadRoomSettingData();
    // Rebuilds the catalogue from the rooms of a table, in their order. A room whose id is 0 or repeats an
    // earlier room's, and a piece whose id is outside 1..30 or repeats in its room, is left out
    // with a logged error.
    static void LoadRoomSettingData(const std::vector<RoomData>& rooms);
    // Every room, in the asset's order.
    static const std::vector<RoomData>& Rooms() { return s_rooms; }

    // The room of an id; none (logged) when the catalogue lacks it.
    static const RoomData* GetRoomById(int roomId);
    // The room at a room index of the player's order; none when the order or the catalogue has
    // no room there.
    static const RoomData* GetRoomByIndex(int roomIndex);
    // The piece of that id in the room at a room index; none when either is missing.
    static const FurnitureData* GetFurniture(int roomIndex, int furId);
    // The price level of a room index (-1: the room being built): the settings' RoomLevelArray
    // entry, 7 at or beyond the array's end.
    static int GetRoomLevel(int roomIndex);
    // The catalogue holds the id with a score above 0.
    static bool IsAvailableRoom(int roomId);
    // The room of the highest (lowest) score above 0 whose id is not in `expect`; the first of
    // equal scores wins. 0 (logged) when none qualifies.
    static int GetHighScoreRoom(const std::vector<int>& expect);
    static int GetLowScoreRoom(const std::vector<int>& expect);

    // The room display's bundles and atlases of a room index. Not there yet: the room display;
    // the calls only record the room index they were given (-1 before any).
    static void PrepareLoadRoom(int roomIndex) { PreparedRoom = roomIndex; }
    static void PrepareUnLoadRoom(int roomIndex) { ReleasedRoom = roomIndex; }
    static void LoadRoomAtlas(int roomIndex) { AtlasRoom = roomIndex; }
    static inline int PreparedRoom = -1;
    static inline int ReleasedRoom = -1;
    static inline int AtlasRoom = -1;

    // The sorting order a lifted layer gets: above the room's tutorial mask.
    static constexpr int kFtueLightOrder = 30;

    // The room's depth layer `depth` (1 to 30: the child "Depth" + depth of the scene object
    // "Room"), or its custom layer "DepthCustom"; none when missing.
    static platform::Transform* GetDepthLayer(int depth, bool isCustomDepth);
    // Lifts the depth layer above the tutorial mask (restoring any layer lifted before): its
    // sorting group takes order 30 and its old order is remembered. The layer's object, or none.
    static platform::SceneObject* ShowFTUELight(int layer);
    // Gives the lifted layer its remembered order back and forgets it; nothing when none is.
    static void HideFTUELight();

private:
    // The position of a room id in s_rooms, -1 when absent.
    static int GetRoomIdIndex(int roomId);

    static std::vector<RoomData> s_rooms;
    static platform::Ref<platform::SceneObject> s_room;
    static platform::Ref<platform::SortingGroup> s_lifted;
    static int s_liftedOrder;
};

}  // namespace tovanest
