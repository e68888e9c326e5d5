#include "social/TeamManager.h"

#include "framework/data/LocalizationManager.h"
#include "social/TeamResult.h"

namespace tovanest {

// Not there yet: the message check steps; each only marks its feed checked.
void TeamManager::CheckSendTeamMessage() {
    if (sendTeamMessageState) sendTeamMessageState->SetState(RequestState::Checked);
}
void TeamManager::CheckSendPersonalMessage() {
    if (sendPersonalMessageState) sendPersonalMessageState->SetState(RequestState::Checked);
}
void TeamManager::CheckReceivePersonalMessage() {
    if (receivePersonalMessageState) receivePersonalMessageState->SetState(RequestState::Checked);
}
void TeamManager::CheckReceiveTeamMessage() {
    if (receiveTeamMessageState) receiveTeamMessageState->SetState(RequestState::Checked);
}

// Not there yet: the texts of the other results; only a full set of lives has one.
std::string TeamManager::GetResultContent(TeamResult result) {
    return result == TeamResult::LivesFull ? LocalizationManager::GetLocalizationStr("Team_LivesFull") : std::string();
}

}  // namespace tovanest
