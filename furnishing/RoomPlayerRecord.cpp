/*
 * Forwards the room code's requests to the current LocalUser, the rewards and the event analytics,
 * and keeps static tallies of what was requested until Reset clears them.
 */
#include "furnishing/RoomPlayerRecord.h"

#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "player/CommonRewards.h"
#include "player/LocalUser.h"

namespace tovanest {

int RoomPlayerRecord::Coins() { return LocalUser::Current().Coins; }

void RoomPlayerRecord::SetAvailableRoomIndex(int roomIndex, bool sync) {
    LocalUser::Current().SetAvailableRoomIndex(roomIndex, sync);
}

void RoomPlayerRecord::CompleteAllRoom() {
    ++CompleteAllRoomCount;
    LocalUser::Current().CompleteAllRoom();
}

void RoomPlayerRecord::AcceptRewards(const CommonRewards& rewards, std::string_view source) {
    AcceptedRewardSources.emplace_back(source);
    rewards.Accept(source);
}

// The index is recorded first, so it is kept even when no analytics instance exists and nothing is
// sent.
void RoomPlayerRecord::TrackUnlockRoom(int roomIndex) {
    UnlockRoomReports.push_back(roomIndex);
    if (VedidEdadedovAnalytics* events = VedidEdadedovAnalytics::Instance) events->Track_Unlock_room(roomIndex);
}

void RoomPlayerRecord::Reset() {
    CompleteAllRoomCount = 0;
    AcceptedRewardSources.clear();
    UnlockRoomReports.clear();
}

}  // namespace tovanest
