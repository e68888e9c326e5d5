#pragma once

#include <string>

#include "framework/App.h"

namespace tovanest {

// The game's application object: starts the game's services in their order and runs the game's
// per-frame work.
class TovanesteApp : public App {
public:
    // App::Instance as the game's application; none when there is no application object.
    static TovanesteApp* RealInstance();

    std::string ClassName() const override { return "TovanesteApp"; }

protected:
    void OnInit() override;

private:
    void StartGame();
};

}  // namespace tovanest
