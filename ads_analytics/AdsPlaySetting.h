#pragma once

namespace tovanest::QLPlugin {

// The ad layer's play settings (a static class). Not there yet: the placements and their per-day
// play counts; RefreshPerDay only counts its calls.
class AdsPlaySetting {
public:
    AdsPlaySetting() = delete;

    // Every placement's per-day play count back to 0.
    static void RefreshPerDay() { ++RefreshPerDayCount; }
    static inline int RefreshPerDayCount = 0;
};

}  // namespace tovanest::QLPlugin
