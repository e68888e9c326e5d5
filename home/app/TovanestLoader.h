#pragma once

#include <memory>

#include "framework/app/AppLoader.h"

namespace tovanest {

// The game's entry component: creates the game's application object and tells the event bus
// when the application gains or loses focus.
class TovanestLoader : public AppLoader {
public:
    static void registerType();

    // A scene that names no edition record takes the record of the run's edition, with the
    // values of its untracked settings file in the data folder.
    void start() override;
    void onApplicationFocus(bool focus) override;

protected:
    std::unique_ptr<App> CreateApp() override;
};

}  // namespace tovanest
