/*
 * Records each call to the leaderboard page in HudLeaderBoardCalls and shows nothing on screen.
 */
#include "home/HudLeaderBoard.h"

#include "home/HudLeaderBoardCalls.h"

namespace tovanest {

void HudManager::HudLeaderBoard::OnCreate() { ++HudLeaderBoardCalls::CreateCount; }

void HudManager::HudLeaderBoard::Refresh(bool checkName) {
    ++HudLeaderBoardCalls::RefreshCount;
    HudLeaderBoardCalls::LastCheckName = checkName;
}

}  // namespace tovanest
