#pragma once

namespace tovanest {

// What makes a tutorial apply. The numbers are stored in the tutorial data.
enum class TriggerType : int {
    None = 0,
    ShowUI = 1,             // a window begins to show
    HideUI = 2,             // a window begins to hide
    ActiveRoom = 3,         // nothing raises it yet
    GameStart = 4,          // a level's board is set up
    BuildFinished = 5,      // a piece of furniture is built
    EnterFestivalRoom = 6,  // nothing raises it yet
    ShowHUD = 7,            // the home screen's named tutorials
};

}  // namespace tovanest
