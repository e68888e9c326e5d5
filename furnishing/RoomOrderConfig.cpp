/*
 * Keeps the player's order of rooms and converts between a position in it and a room id. The
 * shared config starts as a copy of the packaged settings; Init then reads the stored order or
 * seeds it from roomIndexA, drops repeats and fills it up from the catalogue. Init therefore needs
 * RoomManager's rooms loaded whenever the order is too short, and has to run before the index
 * lookups can reflect the stored order.
 */
#include "furnishing/RoomOrderConfig.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/SettingParts.h"
#include "player/GlobalVars.h"
#include "furnishing/RoomManager.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {
constexpr const char* kOrderTag = "RoomOrderManager";
constexpr const char* kConfigTag = "RoomOrderConfig";

// The static inside the function is created on first use, so it is ready even for a caller running
// during static initialisation.
std::unique_ptr<RoomOrderConfig>& Shared() {
    static std::unique_ptr<RoomOrderConfig> shared;
    return shared;
}
}  // namespace

RoomOrderConfig& RoomOrderConfig::Instance() {
    std::unique_ptr<RoomOrderConfig>& shared = Shared();
    if (!shared) {
        if (const RoomOrderConfig* packaged = SettingParts::Get<RoomOrderConfig>()) {
            // Working on a copy keeps the player's order out of the packaged settings object.
            shared = std::make_unique<RoomOrderConfig>(*packaged);
        } else {
            GameDebug::LogError(kConfigTag, "The settings hold no room order config; no designer rooms");
            // The empty config is kept, so later calls return it without logging the error again.
            shared = std::make_unique<RoomOrderConfig>();
        }
    }
    return *shared;
}

bool RoomOrderConfig::HasInstance() { return Shared() != nullptr; }

void RoomOrderConfig::SetInstance(RoomOrderConfig config) { Shared() = std::make_unique<RoomOrderConfig>(std::move(config)); }

void RoomOrderConfig::ResetInstance() { Shared().reset(); }

void RoomOrderConfig::Init() {
    m_storedTextUnreadable = false;
    const std::string text = DB::GetString(kStoreKey, "");
    if (!text.empty()) {
        std::string error;
        if (auto stored = platform::json::fromJson<RoomOrder>(text, &error)) {
            localRoomOrder = std::move(*stored);
        } else {
            // Blocks Store, so neither seeding nor filling overwrites the unreadable text; the
            // order built in memory then lasts for this run only.
            m_storedTextUnreadable = true;
            GameDebug::LogError(kConfigTag, "The stored room order cannot be read (" + error + "); it is kept as it is");
        }
    }
    // A freshly seeded order is stored at once, so that a later designer list cannot move the
    // rooms the player has already reached.
    const bool seeded = localRoomOrder.orders.empty();
    if (seeded) localRoomOrder.orders = roomIndexA;
    CheckLocalRoomCount();
    // CheckLocalRoomCount stores only when rooms were missing, so a seeded list that is already
    // long enough depends on this call.
    if (seeded) Store();
}

void RoomOrderConfig::CheckLocalRoomCount() {
    std::vector<int>& orders = localRoomOrder.orders;
    std::vector<int> distinct;
    distinct.reserve(orders.size());
    // Keeps the first occurrence of each id, so positions before a repeat do not move: 3, 1, 3, 2
    // becomes 3, 1, 2.
    for (int id : orders) {
        if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
    }
    orders = std::move(distinct);

    const int missing = GlobalVars::CurrentStageToRoomConfig.MaxRoomCount - static_cast<int>(orders.size());
    // An order longer than MaxRoomCount is not cut; GetRoomId refuses the positions beyond the
    // maximum.
    if (missing < 1) return;
    GameDebug::Log(kOrderTag, "当前共" + std::to_string(orders.size()) + "个房间，补充" + std::to_string(missing) + "个房间");

    std::vector<std::pair<int, int>> candidates;  // (room id, score) in catalogue order
    for (const RoomData& room : RoomManager::Rooms()) {
        if (room.roomScore < 1) continue;
        if (std::find(orders.begin(), orders.end(), room.id) != orders.end()) continue;
        candidates.emplace_back(room.id, room.roomScore);
    }
    // The stable sort keeps catalogue order among equal scores. If ids 5, 6, 7 score 4, 9, 4 and
    // two rooms are missing, 6 and then 5 are added.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (int k = 0; k < missing; ++k) {
        // Too few candidates leave the order short; it is stored as it is, and the next Init tries
        // to fill it again.
        if (static_cast<size_t>(k) >= candidates.size()) {
            GameDebug::LogError(kOrderTag, "配置不足以填充房间列表.");
            break;
        }
        orders.push_back(candidates[static_cast<size_t>(k)].first);
    }
    Store();
}

void RoomOrderConfig::Store() const {
    if (m_storedTextUnreadable) return;
    DB::SetString(kStoreKey, platform::json::toJson(localRoomOrder));
}

int RoomOrderConfig::GetRoomId(int index) const {
    const std::vector<int>& orders = localRoomOrder.orders;
    // The index must be below both MaxRoomCount and the order's length: with a maximum of 10 and
    // 12 rooms in the order, index 10 gives 0.
    if (index >= 0 && index < GlobalVars::CurrentStageToRoomConfig.MaxRoomCount && static_cast<size_t>(index) < orders.size()) {
        return orders[static_cast<size_t>(index)];
    }
    GameDebug::LogError(kConfigTag, "房间索引越界，请检查房间开启顺序配置和最大房间数配置，房间索引：" + std::to_string(index));
    return 0;
}

// Not limited by MaxRoomCount, so it can return a position for which GetRoomId gives 0.
int RoomOrderConfig::GetRoomIndex(int roomId) const {
    const std::vector<int>& orders = localRoomOrder.orders;
    auto found = std::find(orders.begin(), orders.end(), roomId);
    if (found == orders.end()) {
        GameDebug::LogError(kConfigTag, "房间不在索引中：" + std::to_string(roomId));
        return -1;
    }
    return static_cast<int>(found - orders.begin());
}

// Asks the designer's list, not the player's order: a room added by the fill gives false unless
// roomIndexA names it too.
bool RoomOrderConfig::IsInPackageRoom(int roomId) const {
    return std::find(roomIndexA.begin(), roomIndexA.end(), roomId) != roomIndexA.end();
}

}  // namespace tovanest
