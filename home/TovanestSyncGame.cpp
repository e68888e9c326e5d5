/*
 * Gives the record converters their access to the running game by forwarding each call to the
 * object that holds the data. Name, picture, team and progress go to the current LocalUser. Items,
 * tutorials and rooms go to managers reached through an Instance pointer, and while a manager does
 * not exist its reloads do nothing. The battle pass is the exception: it is read back from DB, so
 * the merged record must be stored there before ReloadBattlePass is called.
 */
#include "home/TovanestSyncGame.h"

#include <optional>

#include "events/BattlePassData.h"
#include "events/BattlePassManager.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"
#include "furnishing/UserRoomManager.h"
#include "home/app/TovanestSettingData.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "ui/tutorial/FtueManager.h"

namespace tovanest {

// Both limits are fetched anew on each call and not kept here, so a change of configuration shows
// at the next call.
int TovanestSyncGame::TotalStageCount() const { return GlobalVars::CurrentStageToRoomConfig.MaxStageCount; }
int TovanestSyncGame::MaxRoomCount() const { return TovanestSettingData::maxRoomCount(); }

void TovanestSyncGame::SetAvailabeStage(int stage) { LocalUser::Current().SetAvailabeStage(stage); }
std::string TovanestSyncGame::NickName() const { return LocalUser::Current().NickName; }
void TovanestSyncGame::SetNickName(const std::string& name) { LocalUser::Current().SetNickName(name); }
std::string TovanestSyncGame::HeadUrl() const { return LocalUser::Current().HeadUrl; }
void TovanestSyncGame::SetHeadUrl(const std::string& url) { LocalUser::Current().SetHeadUrl(url); }
std::string TovanestSyncGame::HeadFrame() const { return LocalUser::Current().HeadFrame; }
void TovanestSyncGame::SetHeadFrame(const std::string& frame) { LocalUser::Current().SetHeadFrame(frame); }
std::string TovanestSyncGame::TeamId() const { return LocalUser::Current().GetTeamId(); }
void TovanestSyncGame::SetTeamId(const std::string& id) { LocalUser::Current().SetTeamId(id); }
int TovanestSyncGame::AvailableRoomIndex() const { return LocalUser::Current().AvailableRoomIndex; }
// The second argument is true on every call; the interface gives the converters no say in it.
void TovanestSyncGame::SetAvailableRoomIndex(int roomIndex) { LocalUser::Current().SetAvailableRoomIndex(roomIndex, true); }

// The two conversions are static calls and work without an item manager, unlike ReloadItems below.
std::string TovanestSyncGame::ItemsToCloud(std::string_view local) const { return GameUserItemManager::ConvertToCloudData(local); }
std::string TovanestSyncGame::ItemsToClient(std::string_view cloud) const { return GameUserItemManager::ConverToClientData(cloud); }
void TovanestSyncGame::ReloadItems(std::string_view local) {
    if (GameUserItemManager::Instance) GameUserItemManager::Instance->ReloadItemData(local);
}

void TovanestSyncGame::ReloadFinishedFtue(std::string_view ids) {
    if (FtueManager::Instance) FtueManager::Instance->LoadFinishId(ids);
}

void TovanestSyncGame::ReloadBattlePass() {
    std::string error;
    // A record that does not parse is logged and dropped before Reload(), so this method then
    // leaves the running battle pass untouched.
    const std::optional<BattlePassData> record = platform::json::fromJson<BattlePassData>(DB::GetString(BattlePassData::kKey, ""), &error);
    if (!record) {
        GameDebug::LogError("Cloud", "the merged battle pass does not read: " + error);
        return;
    }
    record->Reload();
}

void TovanestSyncGame::ReloadUserRoomIndex() {
    if (UserRoomManager::Instance) UserRoomManager::Instance->ReloadUserRoomIndex();
}
void TovanestSyncGame::SyncCloudDataToRoom(int groupId, std::string_view serverValue) {
    if (UserRoomManager::Instance) UserRoomManager::Instance->SyncCloudDataToRoom(groupId, serverValue);
}
// Without a room manager the text is empty, so an empty result does not prove that the group has
// nothing to sync.
std::string TovanestSyncGame::GetRoomGroupSyncText(int groupId) {
    return UserRoomManager::Instance ? UserRoomManager::Instance->GetRoomGroupSyncText(groupId) : std::string();
}

}  // namespace tovanest
