#pragma once

namespace tovanest {

// Tells the player, once, that the stored progress was damaged and has been put back from its
// last good copy (the store finds and mends that when the game starts). The window system's
// message box shows it, with one OK button that only closes it.
class StoreRestoreNotice {
public:
    StoreRestoreNotice() = delete;
    // Shows the box when the store was restored at this start and it was not told yet; true when
    // it showed.
    static bool Show();
};

}  // namespace tovanest
