#pragma once

namespace tovanest {

// The new-room ceremony window. Not there yet: the window and its ceremony; a static stand-in
// that only counts the ceremony's starts and the build screen's task views.
class UIAcceptRoom {
public:
    UIAcceptRoom() = delete;

    static void PlayAccept() { ++PlayAcceptCount; }
    static void ShowTaskView() { ++TaskViewCount; }
    static inline int PlayAcceptCount = 0;
    static inline int TaskViewCount = 0;
};

}  // namespace tovanest
