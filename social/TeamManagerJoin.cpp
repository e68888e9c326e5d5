#include "social/TeamManager.h"

namespace tovanest {

// Not there yet: the join's last step and the battle-pass gift; neither does anything.
void TeamManager::ProcessJoinTeam() {}
void TeamManager::SendBattlePassGift() {}

}  // namespace tovanest
