#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

struct CommonRewards;

// What the player's rooms need of the player record, of the rewards and of the event analytics:
// the coins, the room being built and the all-rooms report go to the player record, and a room's
// rewards are granted (and recorded by source), and a new room is reported to the event facade.
class RoomPlayerRecord {
public:
    RoomPlayerRecord() = delete;

    // The player's coins.
    static int Coins();

    // Makes the index the room being built and viewed (stored "AvailableRoomIndex"); with sync the
    // player record asks for an upload.
    static void SetAvailableRoomIndex(int roomIndex, bool sync);
    // Every room is complete: the player record's "CompleteAllChapter" report (counted).
    static void CompleteAllRoom();
    // Grants a room's rewards under a source, and records the source.
    static void AcceptRewards(const CommonRewards& rewards, std::string_view source);
    // The event "Unlock_room" with the new room index (also recorded here).
    static void TrackUnlockRoom(int roomIndex);

    static inline int CompleteAllRoomCount = 0;
    static inline std::vector<std::string> AcceptedRewardSources;
    static inline std::vector<int> UnlockRoomReports;
    static void Reset();
};

}  // namespace tovanest
