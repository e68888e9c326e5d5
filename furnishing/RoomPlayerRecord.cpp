#include "furnishing/RoomPlayerRecord.h"

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudLoginManager.h"
#include "framework/DB.h"
#include "player/LocalUser.h"

namespace tovanest {

void RoomPlayerRecord::SetAvailableRoomIndex(int roomIndex, bool sync) {
    LocalUser::Current().AvailableRoomIndex = roomIndex;
    DB::SetInt("AvailableRoomIndex", roomIndex);
    if (sync && CloudLoginManager::Instance) CloudLoginManager::Instance->UploadUserData();
}

void RoomPlayerRecord::CompleteAllRoom() {
    ++CompleteAllRoomCount;
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("CompleteAllChapter");
}

void RoomPlayerRecord::AcceptRewards(const CommonRewards&, std::string_view source) {
    AcceptedRewardSources.emplace_back(source);
}

void RoomPlayerRecord::TrackUnlockRoom(int roomIndex) { UnlockRoomReports.push_back(roomIndex); }

void RoomPlayerRecord::Reset() {
    StandInCoins = 0;
    CompleteAllRoomCount = 0;
    AcceptedRewardSources.clear();
    UnlockRoomReports.clear();
}

}  // namespace tovanest
