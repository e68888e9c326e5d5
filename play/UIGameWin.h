#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The win screen of a level.
// Not there yet: the window's content (the reward, its doubling and the way home); its template is
// an empty full-screen panel on the pop-up layer.
class UIGameWin : public UIWindow {};

}  // namespace tovanest
