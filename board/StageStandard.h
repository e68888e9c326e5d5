#pragma once

namespace tovanest {

// Play statistics of the current level. A fresh record replaces the old one when the first move
// of a level is made; RainbowToSpecialCount counts the swaps in which either piece is a rainbow.
struct StageStandard {
    int TotalMovePoints = 0;
    int LastStepMovepoints = 0;
    int BigChangeCount = 0;
    int FirstBigChangeStep = 0;
    int RainbowToSpecialCount = 0;
};

}  // namespace tovanest
