#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The window that invites a player without a team to join one; `TeamManager::JoinTeamSource`
// says what opened it.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer, so a test can see that it was opened.
class UIJoinTeam : public UIWindow {};

}  // namespace tovanest
