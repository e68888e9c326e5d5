#pragma once

namespace tovanest {

class UIMessageBox;

// A level whose file the level checks refuse cannot be played: the level screen says so in the
// window system's message box, and its OK takes the player back home. The heart the level's start
// took comes back, since nothing was played.
class LevelRefusedNotice {
public:
    LevelRefusedNotice() = delete;
    // Shows the box on `box` (none: logged, and the player is taken home at once).
    static void Show(UIMessageBox* box, int stage);
};

}  // namespace tovanest
