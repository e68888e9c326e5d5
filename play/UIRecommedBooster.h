#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The booster recommendation after repeated losses of a stage.
// Not there yet: the recommended boosters and their purchase; its template is an empty full-screen
// panel on the pop-up layer.
class UIRecommedBooster : public UIWindow {};

}  // namespace tovanest
