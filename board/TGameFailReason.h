#pragma once

namespace tovanest {

// Why a level is being lost (GameLogic::m_failReason).
enum class TGameFailReason : int {
    None = 0,
    StepLimit = 1,      // no moves left
    CanNotRestore = 2,  // the reshuffle found no board with a legal move
    QuitBySelf = 3,     // the player gave up
};

}  // namespace tovanest
