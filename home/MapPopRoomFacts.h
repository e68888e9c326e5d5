#pragma once

namespace tovanest {

// What the build hint of the home pop-up queue reads of the player's rooms (a static class).
// Not there yet: UserRoomManager's count of the pieces the player can build in a room, and the
// build screen UIBuild that the hint opens. CanBuildCount stands for the count in the room being
// built (none until set), and a pop of the build screen is only counted.
class MapPopRoomFacts {
public:
    MapPopRoomFacts() = delete;

    static inline int CanBuildCount = 0;
    static inline int BuildScreenPops = 0;

    static int GetCanBuildCount(int /*roomIndex*/) { return CanBuildCount; }
    static void PopBuildScreen() { ++BuildScreenPops; }

    static void Reset() { CanBuildCount = BuildScreenPops = 0; }
};

}  // namespace tovanest
