#pragma once

namespace tovanest {

// The reminder dots of the home screen, made once by the start screen. Unlike the other managers
// it keeps its first instance and ignores a second construction. Not there yet: the dots.
class RemindDotManager {
public:
    RemindDotManager() {
        if (!Instance) Instance = this;
    }
    ~RemindDotManager() {
        if (Instance == this) Instance = nullptr;
    }
    RemindDotManager(const RemindDotManager&) = delete;
    RemindDotManager& operator=(const RemindDotManager&) = delete;

    static inline RemindDotManager* Instance = nullptr;
};

}  // namespace tovanest
