#pragma once

namespace tovanest {

// The home screen's tutorials as the rooms' windows ask for them: once the new-room ceremony has
// closed, the home offers its tutorials again. The home fills the answer in at the game's
// start-up; without it nothing is offered.
class RoomTutorials {
public:
    RoomTutorials() = delete;

    // Offers the home's tutorials, unless the new-room ceremony is still due.
    static void LoadFtue(bool needPopAcceptRoom) {
        if (loadFtue != nullptr) loadFtue(needPopAcceptRoom);
    }

    static inline void (*loadFtue)(bool needPopAcceptRoom) = nullptr;
};

}  // namespace tovanest
