#pragma once

namespace tovanest {

// The hearts and their refill (a static class). Not there yet: the heart count, its loading and
// the refill countdown that Update starts; Update only counts its calls.
class HeartManager {
public:
    HeartManager() = delete;

    // Set once the hearts are loaded.
    static inline bool LoadedHeart = false;

    static void Update() { ++UpdateCount; }
    static inline int UpdateCount = 0;
};

}  // namespace tovanest
