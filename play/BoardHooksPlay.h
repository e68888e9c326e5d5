#pragma once

namespace tovanest {

// The level flow's answers to the board's questions (board/BoardHooks.h): the dynamic and league
// move tuning, the vanguard tuning and the out-of-moves offer. Filled in at the game's start-up.
class BoardHooksPlay {
public:
    BoardHooksPlay() = delete;

    static void Fill();
};

}  // namespace tovanest
