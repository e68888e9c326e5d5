#pragma once

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"

namespace tovanest {

class StageData;

// What the board asks of the game around it: the events' collection task and league, the level
// flow's move tuning and out-of-moves offer, the developer switches and the home's pop-ups. Each
// call is defined by the folder that owns the answer (events/BoardHooksEvents.cpp,
// play/BoardHooksPlay.cpp, home/BoardHooksHome.cpp); the events' calls do nothing while no
// collection task or league is running. Not there yet: the answers are found at link time, not
// filled in at start-up, so the board's library does not link alone.
class BoardHooks {
public:
    BoardHooks() = delete;

    // --- events ---
    // A league level is being played.
    static bool LeagueActive();
    // The collection task forgets what the last level counted.
    static void ResetCollectTask();
    // `count` units of (element, color) on (x, y) count for the collection task at once.
    static void CollectImmediate(int x, int y, int count, GameElements element, TBlockColor color, float delay);
    // The collection task's effect on a hit cell, and the cell it listens to.
    static void PlayCollectElementEffect(const Position& cell);
    static void ListenActionPos(const Position& cell, GameElements element, TBlockColor color);

    // --- the level flow ---
    // The moves the dynamic table gives the level (below 1: none).
    static int DynamicFixedSteps(int stageNum, int dimension);
    // The moves of a league level, from the level's difficulty.
    static int LeagueSteps(const StageData& data, int totalStep);
    // The vanguard tuning is on, and the moves it gives the level.
    static bool VanguardUser();
    static int VanguardUserSteps(const StageData& data, int totalStep);
    // The out-of-moves offer forgets the ad moves of the level that ends.
    static void ClearAddStepOffer();

    // --- the developer switches and the home ---
    static bool EditStageMode();
    static bool AutoPass();
    // The pop-ups waiting for the home are dropped.
    static void ClearPopWindows();
};

}  // namespace tovanest
