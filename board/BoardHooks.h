#pragma once

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"

namespace tovanest {

class StageData;

// What the board asks of the game around it: the events' collection task and league, the level
// flow's move tuning and out-of-moves offer, the developer switches and the home's pop-ups. The
// folders that own the answers fill them in: the collection task and the league as their
// managers are made (events/BoardHooksEvents.cpp), the level flow's and the home's at the game's
// start-up (play/BoardHooksPlay.cpp, home/BoardHooksHome.cpp). An answer nobody filled in gives
// the neutral result each question names, and the events' answers do nothing while no
// collection task or league is running.
class BoardHooks {
public:
    BoardHooks() = delete;

    // --- events ---
    // A league level is being played (none: false).
    static bool LeagueActive() { return leagueActive != nullptr && leagueActive(); }
    // The collection task forgets what the last level counted (none: nothing).
    static void ResetCollectTask() {
        if (resetCollectTask != nullptr) resetCollectTask();
    }
    // `count` units of (element, color) on (x, y) count for the collection task at once (none:
    // nothing).
    static void CollectImmediate(int x, int y, int count, GameElements element, TBlockColor color, float delay) {
        if (collectImmediate != nullptr) collectImmediate(x, y, count, element, color, delay);
    }
    // The collection task's effect on a hit cell, and the cell it listens to (none: nothing).
    static void PlayCollectElementEffect(const Position& cell) {
        if (playCollectElementEffect != nullptr) playCollectElementEffect(cell);
    }
    static void ListenActionPos(const Position& cell, GameElements element, TBlockColor color) {
        if (listenActionPos != nullptr) listenActionPos(cell, element, color);
    }

    // --- the level flow ---
    // The moves the dynamic table gives the level (below 1: none; none filled in: 0).
    static int DynamicFixedSteps(int stageNum, int dimension) { return dynamicFixedSteps != nullptr ? dynamicFixedSteps(stageNum, dimension) : 0; }
    // The moves of a league level, from the level's difficulty (none: the level's own moves).
    static int LeagueSteps(const StageData& data, int totalStep) { return leagueSteps != nullptr ? leagueSteps(data, totalStep) : totalStep; }
    // The vanguard tuning is on (none: false), and the moves it gives the level (none: the
    // level's own moves).
    static bool VanguardUser() { return vanguardUser != nullptr && vanguardUser(); }
    static int VanguardUserSteps(const StageData& data, int totalStep) {
        return vanguardUserSteps != nullptr ? vanguardUserSteps(data, totalStep) : totalStep;
    }
    // The out-of-moves offer forgets the ad moves of the level that ends (none: nothing).
    static void ClearAddStepOffer() {
        if (clearAddStepOffer != nullptr) clearAddStepOffer();
    }

    // --- the developer switches and the home ---
    // The level-edit and auto-pass switches (none: off).
    static bool EditStageMode() { return editStageMode != nullptr && editStageMode(); }
    static bool AutoPass() { return autoPass != nullptr && autoPass(); }
    // The pop-ups waiting for the home are dropped (none: nothing).
    static void ClearPopWindows() {
        if (clearPopWindows != nullptr) clearPopWindows();
    }

    static inline bool (*leagueActive)() = nullptr;
    static inline void (*resetCollectTask)() = nullptr;
    static inline void (*collectImmediate)(int x, int y, int count, GameElements element, TBlockColor color, float delay) = nullptr;
    static inline void (*playCollectElementEffect)(const Position& cell) = nullptr;
    static inline void (*listenActionPos)(const Position& cell, GameElements element, TBlockColor color) = nullptr;
    static inline int (*dynamicFixedSteps)(int stageNum, int dimension) = nullptr;
    static inline int (*leagueSteps)(const StageData& data, int totalStep) = nullptr;
    static inline bool (*vanguardUser)() = nullptr;
    static inline int (*vanguardUserSteps)(const StageData& data, int totalStep) = nullptr;
    static inline void (*clearAddStepOffer)() = nullptr;
    static inline bool (*editStageMode)() = nullptr;
    static inline bool (*autoPass)() = nullptr;
    static inline void (*clearPopWindows)() = nullptr;
};

}  // namespace tovanest
