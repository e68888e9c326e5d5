#pragma once

namespace tovanest {

// The action a tutorial step waits for. The numbers are stored in the tutorial data.
enum class ContinueType : int {
    ClickAny = 0,     // a tap on any tap target of the step
    ClickFinger = 1,  // a tap on the pointer itself
    ClickObj = 2,     // a tap on one of the step's targets
    DragObj = 3,      // a swap of the step's targets, in their order
};

}  // namespace tovanest
