#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The team's lives window: the lives team mates asked for and gave.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer, so a test can see that it was opened.
class UITeamLives : public UIWindow {};

}  // namespace tovanest
