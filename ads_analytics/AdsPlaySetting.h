#pragma once

namespace tovanest::QLPlugin {

// The ad layer's play settings (a static class). Not there yet: the placements and their per-day
// and per-level play counts; RefreshPerDay and RefreshPerStage only count their calls.
class AdsPlaySetting {
public:
    AdsPlaySetting() = delete;

    // Every placement's per-day play count back to 0.
    static void RefreshPerDay() { ++RefreshPerDayCount; }
    static inline int RefreshPerDayCount = 0;
    // Every placement's per-level play count back to 0; counted like RefreshPerDay.
    static void RefreshPerStage() { ++RefreshPerStageCount; }
    static inline int RefreshPerStageCount = 0;
};

}  // namespace tovanest::QLPlugin
