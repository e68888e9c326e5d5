#pragma once

namespace tovanest {

// The camera that focuses the house's buildings (a static class). Not there yet: the camera and
// its focus data; Init marks it set up, and the refreshes only count.
class FocusBuildingCamera {
public:
    FocusBuildingCamera() = delete;

    static bool IsInit() { return Initialised; }
    static void Init() { Initialised = true; }
    static void RefreshFocusData() { ++RefreshCount; }

    static inline bool Initialised = false;
    static inline int RefreshCount = 0;
    static void Reset() {
        Initialised = false;
        RefreshCount = 0;
    }
};

}  // namespace tovanest
