#pragma once

#include <vector>

#include "furnishing/RoomOrder.h"
#include "platform/json/Record.h"

namespace tovanest {

// The order in which the player builds the rooms. The settings object carries the designer list
// `roomIndexA` (the rooms that ship inside the app, in default order); at run time the shared
// instance also holds the player's order, stored under "UserLocalRoomOrder". A room keeps its
// place in the player's order for good; the order only grows, at a start whose released room
// count (`TovanestSettingData::maxRoomCount`) exceeds it, with the catalogue's best-scored rooms.
struct RoomOrderConfig {
    static constexpr const char* kStoreKey = "UserLocalRoomOrder";

    std::vector<int> roomIndexA;
    RoomOrder localRoomOrder;  // not part of the settings asset

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(roomIndexA)};

    // The shared instance. The first use takes a copy of the settings object's `roomOrderConfig`
    // (an empty one, logged, when the settings have none) and keeps it until ResetInstance.
    static RoomOrderConfig& Instance();
    static bool HasInstance();
    // Puts a config in place of the shared one (tests; the start of a fresh run resets it).
    static void SetInstance(RoomOrderConfig config);
    static void ResetInstance();

    // Reads the stored order, seeds an empty one from roomIndexA (and stores it), then
    // CheckLocalRoomCount.
    // Stored text that cannot be read is logged and left as it is: the order is rebuilt in memory
    // only, so nothing stored is overwritten.
    void Init();
    // Drops repeated ids (keeping the first) and fills the order up to maxRoomCount with the
    // unplaced catalogue rooms of score 1 or more, highest score first; stores it when ids were
    // missing.
    void CheckLocalRoomCount();
    // The room id at a room index; 0 (no room, logged) for an index outside the order or beyond
    // the released rooms.
    int GetRoomId(int index) const;
    // The room index of a room id; -1 (logged) when the order does not hold it.
    int GetRoomIndex(int roomId) const;
    // The room ships inside the app (roomIndexA holds it).
    bool IsInPackageRoom(int roomId) const;

private:
    void Store() const;
    bool m_storedTextUnreadable = false;
};

}  // namespace tovanest
