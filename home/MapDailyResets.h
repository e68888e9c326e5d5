#pragma once

namespace tovanest {

// The home's daily pop-up flags, cleared the first time the home loads on a login day: the
// daily ad reward ("GetDailyReward", "LastPopDailyRewardStage") and the all-stages-finished
// window ("PopedUIFinishAllStage"). Later loads on the same day leave them as they are.
class MapDailyResets {
public:
    static void RefreshDailyReward();
    static void RefreshFinishAllStagePopedCount();
};

}  // namespace tovanest
