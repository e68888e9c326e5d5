#pragma once

#include <vector>

#include "ads_analytics/AdLogicUnit.h"

namespace tovanest::QLPlugin {

// The ad layer's play settings (a static class). Not there yet: the placements and their per-day
// and per-level play counts; RefreshPerDay and RefreshPerStage only count their calls
// (AdsPlaySettingCalls).
class AdsPlaySetting {
public:
    AdsPlaySetting() = delete;

    // Every placement's per-day play count back to 0.
    static void RefreshPerDay();
    // Every placement's per-level play count back to 0.
    static void RefreshPerStage();

    // The placement table, one rule record per placement. Not there yet: its reading from the
    // game data's "AdsPlaySetting"; it stays as it is set (empty at start).
    static inline std::vector<AdLogicUnit> logicUnits;
};

}  // namespace tovanest::QLPlugin
