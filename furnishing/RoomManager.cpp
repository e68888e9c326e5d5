/*
 * Builds the room catalogue in memory and answers questions about it. Loading filters the source
 * rooms into s_rooms, and the lookups scan that vector, so they find nothing until it is loaded. A
 * query by room index first turns the index into an id through RoomOrderConfig, then searches by
 * id. Returned pointers refer into s_rooms and must not be kept across a reload.
 */
#include "furnishing/RoomManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/RoomSetting.h"
#include "player/LocalUser.h"

#include "platform/render/SortingGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "RoomManager";
constexpr int kMaxFurnitureId = 30;
constexpr int kLevelBeyondArray = 7;

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

std::vector<RoomData> RoomManager::s_rooms;

void RoomManager::LoadRoomSettingData() {
    platform::Ref<RoomSetting> setting = GameBundleManager::GetAsset<RoomSetting>(kSettingName);
    if (!setting) {
        // A failed load also drops the rooms of an earlier one.
        s_rooms.clear();
        GameDebug::LogError(kTag, "The room catalogue \"RoomSetting\" did not load; there are no rooms");
        return;
    }
    LoadRoomSettingData(setting->rooms);
}

// `rooms` must not be s_rooms itself, which is cleared before the copying starts.
void RoomManager::LoadRoomSettingData(const std::vector<RoomData>& rooms) {
    s_rooms.clear();
    s_rooms.reserve(rooms.size());
    for (const RoomData& room : rooms) {
        // The search covers the rooms kept so far, so of two rooms with the same id the first
        // stays.
        if (room.id == 0 || GetRoomIdIndex(room.id) >= 0) {
            GameDebug::LogError(kTag, "RoomSetting: room id " + std::to_string(room.id) + " is 0 or repeated; the room is left out");
            continue;
        }
        RoomData& kept = s_rooms.emplace_back(room);
        // The room is copied whole, then its pieces are put back one at a time through the filter:
        // ids 4, 31, 4, 7 leave 4 and 7.
        kept.furnitures.clear();
        std::vector<int> ids;
        for (const FurnitureData& piece : room.furnitures) {
            if (piece.id < 1 || piece.id > kMaxFurnitureId || Contains(ids, piece.id)) {
                GameDebug::LogError(kTag, "RoomSetting: room " + std::to_string(room.id) + " furniture id " +
                                              std::to_string(piece.id) + " is outside 1..30 or repeated; the piece is left out");
                continue;
            }
            ids.push_back(piece.id);
            kept.furnitures.push_back(piece);
        }
    }
}

int RoomManager::GetRoomIdIndex(int roomId) {
    for (size_t i = 0; i < s_rooms.size(); ++i) {
        if (s_rooms[i].id == roomId) return static_cast<int>(i);
    }
    return -1;
}

const RoomData* RoomManager::GetRoomById(int roomId) {
    const int at = GetRoomIdIndex(roomId);
    if (at < 0) {
        GameDebug::LogError(kTag, "获取房间数据失败，ID：" + std::to_string(roomId));
        return nullptr;
    }
    return &s_rooms[static_cast<size_t>(at)];
}

const RoomData* RoomManager::GetRoomByIndex(int roomIndex) {
    const int roomId = RoomOrderConfig::Instance().GetRoomId(roomIndex);
    if (roomId == 0) return nullptr;  // no room there; the order has logged it
    return GetRoomById(roomId);
}

const FurnitureData* RoomManager::GetFurniture(int roomIndex, int furId) {
    const RoomData* room = GetRoomByIndex(roomIndex);
    return room ? room->GetFurniture(furId) : nullptr;
}

// The -1 is replaced before the range check, so a negative AvailableRoomIndex, like missing
// settings, also ends in level 7.
int RoomManager::GetRoomLevel(int roomIndex) {
    if (roomIndex == -1) roomIndex = LocalUser::Current().AvailableRoomIndex;
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    if (!settings || roomIndex < 0 || static_cast<size_t>(roomIndex) >= settings->RoomLevelArray.size()) {
        return kLevelBeyondArray;
    }
    return settings->RoomLevelArray[static_cast<size_t>(roomIndex)];
}

// An id the catalogue lacks gives false without a log entry, unlike GetRoomById.
bool RoomManager::IsAvailableRoom(int roomId) {
    const int at = GetRoomIdIndex(roomId);
    return at >= 0 && s_rooms[static_cast<size_t>(at)].roomScore > 0;
}

int RoomManager::GetHighScoreRoom(const std::vector<int>& expect) {
    int best = 0;
    int bestId = 0;
    for (const RoomData& room : s_rooms) {
        if (room.roomScore <= 0 || Contains(expect, room.id)) continue;
        // Scores of 0 or below are already skipped, so the first eligible room beats the starting
        // 0. The strict comparison keeps the earlier of equals: for scores 5, 9, 9 the second room
        // wins.
        if (room.roomScore > best) {
            best = room.roomScore;
            bestId = room.id;
        }
    }
    // Id 0 can stand for "none" because loading rejects rooms with that id.
    if (bestId == 0) GameDebug::LogError(kTag, "Can't find high score room!");
    return bestId;
}

int RoomManager::GetLowScoreRoom(const std::vector<int>& expect) {
    int best = INT_MAX;
    int bestId = 0;
    for (const RoomData& room : s_rooms) {
        if (room.roomScore <= 0 || Contains(expect, room.id)) continue;
        // Starting from INT_MAX lets any smaller score take over; for scores 5, 3, 3 the second
        // room wins.
        if (room.roomScore < best) {
            best = room.roomScore;
            bestId = room.id;
        }
    }
    if (bestId == 0) GameDebug::LogError(kTag, "Can't find low score room!");
    return bestId;
}

}  // namespace tovanest
