#pragma once

#include <vector>

#include "player/CommonReward.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// Who hears of a level's start and end beyond the level itself: the events (the collection
// task, the win streak, the battle pass, the league), the achievements, the piggy bank and the
// windows queued for the level's end. The level calls each one at its own place of the booking,
// so the order in which they hear of it is the level's, whoever fills them in. Each listener's
// manager fills in its answer as it is made and the answer reads the manager of the moment (the
// queued windows' at the game's start-up); one nobody filled in does nothing.
class LevelListeners {
public:
    LevelListeners() = delete;

    // The win streak, while running, hands out the rewards it brings into the level that starts
    // (each reported as it is handed out) and hears of the start (none: no rewards).
    static std::vector<CommonReward> SailGameStart() { return sailGameStart != nullptr ? sailGameStart() : std::vector<CommonReward>{}; }

    // A won level: the collection task banks the pieces the level gathered.
    static void CollectTaskTarget() { Call(collectTaskTarget); }
    // A won campaign stage that moved the campaign on: the achievement points count it.
    static void AchievementStageFinish() { Call(achievementStageFinish); }
    // A won league level: the league moves on.
    static void LeagueStageFinish() { Call(leagueStageFinish); }
    // The level's end, won or lost, for the running win streak.
    static void SailGameEnd(bool win) {
        if (sailGameEnd != nullptr) sailGameEnd(win);
    }
    // A won level for the running battle pass that is not finished yet.
    static void PassGameWin() { Call(passGameWin); }
    // A won level for the running piggy bank: one stage more, and the home plays it filling.
    static void PiggyStageWon() { Call(piggyStageWon); }
    // The win window (none: nothing to queue) waits its turn behind the windows queued for the
    // level's end before it, and the queue starts popping when it has a window.
    static void PopWindowsOnGameEnd(UIWindow* win) {
        if (popWindowsOnGameEnd != nullptr) popWindowsOnGameEnd(win);
    }

    static inline std::vector<CommonReward> (*sailGameStart)() = nullptr;
    static inline void (*collectTaskTarget)() = nullptr;
    static inline void (*achievementStageFinish)() = nullptr;
    static inline void (*leagueStageFinish)() = nullptr;
    static inline void (*sailGameEnd)(bool win) = nullptr;
    static inline void (*passGameWin)() = nullptr;
    static inline void (*piggyStageWon)() = nullptr;
    static inline void (*popWindowsOnGameEnd)(UIWindow* win) = nullptr;

private:
    static void Call(void (*listener)()) {
        if (listener != nullptr) listener();
    }
};

}  // namespace tovanest
