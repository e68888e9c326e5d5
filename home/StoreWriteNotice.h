#pragma once

#include <string>

namespace tovanest {

// Tells the player, when the start screen shows, that the stored progress cannot be saved: the store's file could
// not be opened or refused the writes of the start (a full disk). Either way the game keeps its
// values in memory for the rest of the run and plays on. The window system's message box shows it
// over the login window, with one OK button that only closes it.
class StoreWriteNotice {
public:
    StoreWriteNotice() = delete;
    // Why the progress cannot be saved now, in one line; "" when the store writes its file.
    static std::string Trouble();
    // Shows the box when there is trouble; true when it showed.
    static bool Show();
};

}  // namespace tovanest
