#pragma once

#include <string>

#include "framework/State.h"

namespace tovanest {

// The start and login screen, the first state of every run. It loads the language and game-data
// bundles; the game data's arrival runs the game's second start-up step, and once everything has
// loaded the screen creates the start managers and counts the login day.
class StartState : public State {
protected:
    void OnFirstLoadStart() override;
    void OnSubscribeBundleLoaded(const std::string& bundle, int targetCount, int loadedCount) override;
    void OnLoadComplete() override;

private:
    std::string m_languageBundle;
};

}  // namespace tovanest
