#pragma once

namespace tovanest {

// The win-streak event's running state, as the level's windows read and mark it (the event's
// manager is one; LevelEvents::Sail finds it).
struct WinStreakState {
    bool m_isActive = false;
    // The streak in memory, 0 to 3 (while a level is played the stored streak reads 0).
    int TmpProgress = 0;
    // The last win advanced the streak: the win screen plays the step once and clears it.
    bool needPlayWinEffect = false;
    // The streak the last lost level took away (0 to 3): the retry's level-start window drains it
    // and clears it.
    int loseProgress = 0;
};

}  // namespace tovanest
