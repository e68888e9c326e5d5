#pragma once

namespace tovanest {

// A depth layer of the room (1-based) that a tutorial step lifts. The numbers are stored in the
// tutorial data.
enum class RoomLayer : int {
    None = 0,
    Layer1 = 1,
    Layer2 = 2,
    Layer3 = 3,
    Layer4 = 4,
    Layer5 = 5,
    Layer6 = 6,
    Layer7 = 7,
    Layer8 = 8,
    Layer9 = 9,
    Layer10 = 10,
    Layer11 = 11,
    Layer12 = 12,
    Layer13 = 13,
    Layer14 = 14,
    Layer15 = 15,
    Layer16 = 16,
    Layer17 = 17,
    Layer18 = 18,
    Layer19 = 19,
    Layer20 = 20,
};

}  // namespace tovanest
