#pragma once

namespace tovanest {

// The win-streak event's running state, as the level's windows read and mark it (the event's
// manager is one; LevelEvents::Sail finds it).
struct WinStreakState {
    bool m_isActive = false;
    // The streak step of the running attempt (0 to 3) and whether the win screen still has to play
    // the step just won. Not there yet: the streak's rules; both stay as they are set.
    int TmpProgress = 0;
    bool needPlayWinEffect = false;

    // The streak's progress (0 to 3). Not there yet: the streak's wins; it stays as it is set.
    int progress = 0;
    // The progress the last loss took away (0 to 3), shown draining on the retry screen.
    int lostProgress = 0;
};

}  // namespace tovanest
