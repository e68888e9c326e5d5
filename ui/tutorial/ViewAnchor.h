#pragma once

namespace tovanest {

// The holder a tutorial dialog is placed in; the overlay window has one child of each name. The
// numbers are stored in the tutorial data.
enum class ViewAnchor : int {
    Center = 0,
    Top = 1,
    Bottom = 2,
    Left = 3,
    Right = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

}  // namespace tovanest
