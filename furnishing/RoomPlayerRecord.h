#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

struct CommonRewards;

// What the player's rooms need of the player record, of the rewards and of the event analytics.
// Not there yet: `LocalUser.Coins`, `LocalUser.SetAvailableRoomIndex` (with the viewed room),
// `LocalUser.CompleteAllRoom`, `CommonReward.Accept` and the event facade's `Track_Unlock_room`;
// each call here is the least of it and goes to the player record once that has them.
class RoomPlayerRecord {
public:
    RoomPlayerRecord() = delete;

    // The player's coins; the stand-in balance until the player record holds them.
    static inline int StandInCoins = 0;
    static int Coins() { return StandInCoins; }

    // Makes the index the room being built, stores "AvailableRoomIndex" and, with sync, asks for
    // an upload of the player record.
    static void SetAvailableRoomIndex(int roomIndex, bool sync);
    // Every room is complete: the analytics event "CompleteAllChapter".
    static void CompleteAllRoom();
    // Grants a room's rewards under a source; only counted until rewards can be granted.
    static void AcceptRewards(const CommonRewards& rewards, std::string_view source);
    // The event "Unlock_room" with the new room index; only recorded until the facade has it.
    static void TrackUnlockRoom(int roomIndex);

    static inline int CompleteAllRoomCount = 0;
    static inline std::vector<std::string> AcceptedRewardSources;
    static inline std::vector<int> UnlockRoomReports;
    static void Reset();
};

}  // namespace tovanest
