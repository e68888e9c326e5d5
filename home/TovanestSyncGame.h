#pragma once

#include <string>
#include <string_view>

#include "cloud/SyncGameAccess.h"

namespace tovanest {

// The game as the player-record converters reach it: the player record, the settings of the
// release in force, and the item store, tutorials, battle pass and rooms of the moment.
class TovanestSyncGame : public SyncGameAccess {
public:
    int TotalStageCount() const override;
    int MaxRoomCount() const override;

    void SetAvailabeStage(int stage) override;
    std::string NickName() const override;
    void SetNickName(const std::string& name) override;
    std::string HeadUrl() const override;
    void SetHeadUrl(const std::string& url) override;
    std::string HeadFrame() const override;
    void SetHeadFrame(const std::string& frame) override;
    std::string TeamId() const override;
    void SetTeamId(const std::string& id) override;
    int AvailableRoomIndex() const override;
    void SetAvailableRoomIndex(int roomIndex) override;

    std::string ItemsToCloud(std::string_view local) const override;
    std::string ItemsToClient(std::string_view cloud) const override;
    void ReloadItems(std::string_view local) override;

    void ReloadFinishedFtue(std::string_view ids) override;

    void ReloadBattlePass() override;

    void ReloadUserRoomIndex() override;
    void SyncCloudDataToRoom(int groupId, std::string_view serverValue) override;
    std::string GetRoomGroupSyncText(int groupId) override;
};

}  // namespace tovanest
