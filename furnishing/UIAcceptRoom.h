#pragma once

namespace tovanest {

// The new-room ceremony window. Not there yet: the window and its ceremony; a static stand-in
// that only counts the ceremony's starts.
class UIAcceptRoom {
public:
    UIAcceptRoom() = delete;

    static void PlayAccept() { ++PlayAcceptCount; }
    static inline int PlayAcceptCount = 0;
};

}  // namespace tovanest
