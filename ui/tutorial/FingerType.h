#pragma once

namespace tovanest {

// How a tutorial step points at its targets. The numbers are stored in the tutorial data.
enum class FingerType : int {
    None = 0,
    Obj = 1,         // a tapping finger on the first target
    Area = 2,        // a tapping finger at the first target's offset
    PathMove = 3,    // a finger moving through the targets in finger order
    ArrowToObj = 4,  // an arrow on the first target
};

}  // namespace tovanest
