#pragma once

namespace tovanest {

// The developer switches' and the home's answers to the board's questions (board/BoardHooks.h):
// the level-edit and auto-pass switches and the pop-ups waiting for the home. Filled in at the
// game's start-up.
class BoardHooksHome {
public:
    BoardHooksHome() = delete;

    static void Fill();
};

}  // namespace tovanest
