#pragma once

#include "framework/State.h"

namespace tovanest {

// One level. Not there yet: its bundles, the board and the level screens; it loads at once.
class GameState : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
    void OnSecondLoadStart() override { LoadSubscribeBundles(); }
};

}  // namespace tovanest
