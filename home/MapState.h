#pragma once

#include "framework/State.h"

namespace tovanest {

// The home screen and the house. Not there yet: its bundles and screens; it loads at once.
class MapState : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
    void OnSecondLoadStart() override { LoadSubscribeBundles(); }
    // Registers the home pop-ups and rebuilds their queue; nothing pops yet.
    void OnLoadComplete() override;
};

}  // namespace tovanest
