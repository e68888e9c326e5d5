/*
 * Sets stored pop-up values back to 0 when the app starts its per-day logic for the method's flag.
 */
#include "home/MapDailyResets.h"

#include "framework/app/App.h"
#include "framework/data/DB.h"

namespace tovanest {
namespace {

// Without an App the answer is false, so the stored values stay.
bool FirstAskToday(const char* flag) { return App::Instance && App::Instance->StartPerDayLogic(flag); }

}  // namespace

void MapDailyResets::RefreshDailyReward() {
    if (!FirstAskToday("RefreshDailyReward")) return;
    DB::SetInt("GetDailyReward", 0);
    DB::SetInt("LastPopDailyRewardStage", 0);
}

void MapDailyResets::RefreshFinishAllStagePopedCount() {
    if (!FirstAskToday("FinishAllStage")) return;
    DB::SetInt("PopedUIFinishAllStage", 0);
}

}  // namespace tovanest
