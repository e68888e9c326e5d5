#pragma once

#include <memory>

#include "framework/State.h"

namespace tovanest {

class GameLogic;

// One level. When it has loaded it loads the level of GlobalVars::CurStageNum into
// GlobalVars::CurStageData, creates the board and sets it up with the level's own seed (a level
// that cannot be loaded or set up leaves it without a board) and shows the in-level top bar over
// a board that was set up; every frame it drives the board while the board is set up; when it
// unloads it releases the board and destroys its windows.
// Not there yet: its bundles and loading window, the home screen it hides, the atlases of the
// level's layers, the board cameras, the start effect and the level screens other than the top
// bar; it loads at once, and it loads the level itself, which the level start window will do
// before the change.
class GameState : public State {
public:
    GameState();
    ~GameState() override;

    // The board of the running level, or none.
    GameLogic* Logic() const { return m_logic.get(); }

protected:
    void OnLoadComplete() override;
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
    void OnSecondLoadStart() override { LoadSubscribeBundles(); }
    void OnUnLoad() override;
    void OnUpdate() override;

private:
    void LoadGame();
    // The in-level top bar with its booster bar, over the board for the whole level; one of the
    // state's windows, destroyed with them when the state unloads.
    void ShowTopBar();

    std::unique_ptr<GameLogic> m_logic;
};

}  // namespace tovanest
