#pragma once

namespace tovanest {

// The player record, one per process (`Current`), made on first use.
// Not there yet: filling it from the store, its stored setters, currencies, team, portrait and the
// rest of the profile; it holds only the progress the tutorials are triggered with, at the values
// of a new player.
class LocalUser {
public:
    static LocalUser& Current();

    // The highest stage open to the player (stored under "AvailabeStage" once the record stores).
    int AvailabeStage = 1;
    // The room the player furnishes.
    int AvailableRoomIndex = 0;
};

}  // namespace tovanest
