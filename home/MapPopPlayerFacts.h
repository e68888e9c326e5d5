#pragma once

#include "framework/DB.h"
#include "player/LocalUser.h"

namespace tovanest {

// What the home screen's standing pop-ups read of the player record, the player globals and the
// player's rooms, where those do not carry it yet (a static class).
// Not there yet: LocalUser's FinishAllStage and CurrentViewRoomIndex, GlobalVars' rate-us flags
// (decided on each map preload) and its two pop-up tests, UserRoomManager's count of pieces the
// player can build in a room, and the build screen UIBuild. The fields stand for them as they are
// set (all off, the viewed room the room being built); a pop of the build screen is only counted.
class MapPopPlayerFacts {
public:
    MapPopPlayerFacts() = delete;

    static inline bool FinishAllStage = false;
    // The room on view; below 0: the room being built.
    static inline int CurrentViewRoomIndex = -1;
    static inline bool NeedPopRateUsFirst = false;
    static inline bool NeedPopRateUsSecond = false;
    // Pieces the player can build in the room being built.
    static inline int CanBuildCount = 0;
    static inline int BuildScreenPops = 0;

    static int ViewRoomIndex() {
        return CurrentViewRoomIndex < 0 ? LocalUser::Current().AvailableRoomIndex : CurrentViewRoomIndex;
    }
    // The daily video reward is due: stage 5 or more, not taken ("GetDailyReward" is not 1), and
    // never popped ("LastPopDailyRewardStage" 0) or popped more than 5 stages ago.
    static bool NeedPopUIDailyReward() {
        const int stage = LocalUser::Current().AvailabeStage;
        const int lastStage = DB::GetInt("LastPopDailyRewardStage", 0);
        return stage >= 5 && DB::GetInt("GetDailyReward", 0) != 1 && (lastStage == 0 || stage > lastStage + 5);
    }
    // The all-stages-finished window is due: not shown yet ("PopedUIFinishAllStage" is not 1) and
    // every stage finished.
    static bool NeedPopUIFinishAllStage() { return DB::GetInt("PopedUIFinishAllStage", 0) != 1 && FinishAllStage; }

    static void Reset() {
        FinishAllStage = NeedPopRateUsFirst = NeedPopRateUsSecond = false;
        CurrentViewRoomIndex = -1;
        CanBuildCount = BuildScreenPops = 0;
    }
};

}  // namespace tovanest
