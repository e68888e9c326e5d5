#pragma once

#include "framework/State.h"

namespace tovanest {

// The start and login screen, the first state of every run. It loads what the game needs first;
// once loaded it counts the login day.
class StartState : public State {
protected:
    void OnFirstLoadStart() override;
    void OnLoadComplete() override;
};

}  // namespace tovanest
