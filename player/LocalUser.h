#pragma once

namespace tovanest {

// The player record. It exists from the first use of the class, with stage 1 and no fixed room
// order. Not there yet: loading it from storage, its other fields and their stored setters.
class LocalUser {
public:
    static LocalUser& Current();

    int AvailabeStage = 1;       // the highest stage open to the player (stored "AvailabeStage")
    int AvailableRoomIndex = 0;  // the current room
    int LastRoomOrder = -1;      // negative: none
    int FixedRoomOrder = -1;
    bool HasPurchased = false;   // the player has bought something, ever

    // Stores the room order the next start opens ("FixedRoomOrder").
    void SetFixedRoomOrder(int roomOrder);
    // Today's ad count back to 0 ("LocalUserAdsCount") and today's limit ("LocalUserAdsMaxCount"):
    // 4 in the first two days of play or for a player who has bought something, else no limit.
    void RefreshTodayAdsCount();
};

}  // namespace tovanest
