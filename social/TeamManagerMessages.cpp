#include "social/TeamManager.h"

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

}  // namespace tovanest
