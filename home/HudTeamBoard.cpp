/*
 * Counts each call to the team page's methods in HudTeamBoardCalls and does nothing else.
 */
#include "home/HudTeamBoard.h"

#include "home/HudTeamBoardCalls.h"

namespace tovanest {

void HudManager::HudTeamBoard::OnCreate() { ++HudTeamBoardCalls::CreateCount; }
void HudManager::HudTeamBoard::Refresh() { ++HudTeamBoardCalls::RefreshCount; }
void HudManager::HudTeamBoard::RefreshDot() { ++HudTeamBoardCalls::RefreshDotCount; }

}  // namespace tovanest
