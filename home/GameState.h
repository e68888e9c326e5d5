#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/app/State.h"

namespace tovanest {

class GameLogic;

// One level. Behind the loading window it unloads the previous state, hides the home screen and
// loads the level's interface bundles (kept for the run); once loaded it loads the atlases of the
// level's layers, creates the board for GlobalVars::CurStageData (loaded for GlobalVars::
// CurStageNum when it is not that stage's) and sets it up with the level's own seed, and marks
// itself waiting to unload 0.01 s later on the game clock. That mark lets the loading window
// hide, and the level starts once it has. Every frame it drives the board; when it unloads it
// releases the board and the level's windows; a board that was set up gets the in-level top
// bar. A level that cannot be loaded or set up (logged by
// the board) leaves the state without a board.
class GameState : public State {
public:
    GameState();
    ~GameState() override;

    // The board of the running level, or none.
    GameLogic* Logic() const { return m_logic.get(); }

    // Told the name of every step of the load completion as soon as it has run (none: nothing).
    static inline std::function<void(std::string_view step)> StepTrace;
    // Starts the level: the board's start effect.
    void StartGame();
    // How many times the level was started (StartGame with a board).
    int StartCount() const { return m_startCount; }

protected:
    void OnLoadComplete() override;
    void OnFirstLoadStart() override;
    void OnSecondLoadStart() override;
    void OnUnLoad() override;
    void OnUpdate() override;

private:
    void SubscribeBundles();
    void LoadStart(bool first);
    void EnterAction(bool first);
    void LoadGame();
    // Makes the in-level top bar (with its booster bar), which the board showed when the level was
    // set up, one of the state's windows, destroyed with them when the state unloads.
    void AdoptTopBar();
    void LoadTimeEvent();
    void Trace(std::string_view step) const {
        if (StepTrace) StepTrace(step);
    }

    std::unique_ptr<GameLogic> m_logic;
    bool m_covered = false;  // a loading window covers this load
    int m_startCount = 0;
};

}  // namespace tovanest
