#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The booster recommendation after repeated real losses of a stage. Accepting marks the three
// pre-level slots as recommended, so that every retry of the stage starts with the owned boosters
// selected; every way out opens the pre-level screen for the retry.
class UIRecommedBooster : public UIWindow {
public:
    void OnClickUse();

protected:
    void OnCreate() override;
    void OnBackKey() override;
};

}  // namespace tovanest
