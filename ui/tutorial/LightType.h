#pragma once

namespace tovanest {

// How a tutorial step dims the screen. The numbers are stored in the tutorial data.
enum class LightType : int {
    None = 0,  // nothing dimmed; the screen is blocked by an invisible full mask
    Area = 1,  // a dimming frame around a clear rectangle
    Full = 2,  // everything dimmed; the step's UI targets are lifted above the mask
    Game = 3,  // the board's frame; the step's cells are lifted above the mask
    Room = 4,  // the room's mask; one room layer is lifted above it
};

}  // namespace tovanest
