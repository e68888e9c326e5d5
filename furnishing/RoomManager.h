#pragma once

#include <array>
#include <string>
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
// The display side keeps the home scene's room: its 30 depth layers, its custom, effect and icon
// layers, the picture object of every furniture piece on show, the room's bundles and atlases and
// the tutorial's lift of one layer (UserRoomManager places the pieces).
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

    // ---- the room display ----
    // Subscribes the room's bundles on the home state: "room/room" + id, and
    // "room/room" + id + "_initial" while the room still shows a base object.
    static void PrepareLoadRoom(int roomIndex);
    // Loads the room's atlases "room" + id + "_atlas" and "_atlas_ui" (and "_atlas_initial" while
    // a base object shows) from its loaded bundles.
    static void LoadRoomAtlas(int roomIndex);
    // Unsubscribes and unloads both bundles of the room on the home state.
    static void PrepareUnLoadRoom(int roomIndex);
    // The room index each of the three last took (-1 before any).
    static inline int PreparedRoom = -1;
    static inline int ReleasedRoom = -1;
    static inline int AtlasRoom = -1;
    // Some piece with a base object has no record in the player's room; true (logged) for a room
    // index without a catalogue record.
    static bool HasInitialFurnitures(int roomIndex);
    static std::string RoomBundle(int roomId) { return "room/room" + std::to_string(roomId); }
    static std::string InitialBundle(int roomId) { return RoomBundle(roomId) + "_initial"; }

    // The sorting order a lifted layer gets: above the room's tutorial mask.
    static constexpr int kFtueLightOrder = 30;
    static constexpr int kLayerCount = 30;

    // The room's depth layer `depth` (1 to 30: the child "Depth" + depth of the scene object
    // "Room"), or its custom layer "DepthCustom"; none when missing.
    static platform::Transform* GetDepthLayer(int depth, bool isCustomDepth);
    // "DepthEffect" and "DepthIcon" under the room; none when missing.
    static platform::Transform* GetEffectDepthLayer();
    static platform::Transform* GetIconDepthLayer();
    // The room background's parent "DepthBg", looked up every time.
    static platform::Transform* GetBgLayer();
    // Lifts the depth layer above the tutorial mask (restoring any layer lifted before): its
    // sorting group takes order 30 and its old order is remembered. The layer's object, or none.
    static platform::SceneObject* ShowFTUELight(int layer);
    // Gives the lifted layer its remembered order back and forgets it; nothing when none is.
    static void HideFTUELight();
    // Hands the room's picture sizes to the room's screen fitting.
    static void AdaptationRoom(const RoomData& room);

    // The picture object of each furniture id (slot id - 1) of the room on show.
    static std::array<platform::Ref<platform::SceneObject>, kLayerCount> furniture_Prefabs;

private:
    // The position of a room id in s_rooms, -1 when absent.
    static int GetRoomIdIndex(int roomId);

    static std::vector<RoomData> s_rooms;
    // The room object, found again whenever the kept one is gone.
    static platform::SceneObject* Room();
    static platform::Ref<platform::SceneObject> s_room;
    static platform::Ref<platform::Transform> s_effectLayer;
    static platform::Ref<platform::Transform> s_iconLayer;
    static platform::Ref<platform::SortingGroup> s_lifted;
    static int s_liftedOrder;
};

}  // namespace tovanest
