#pragma once

#include <string>
#include <string_view>

namespace tovanest {

// What the player-record converters reach of the game above the cloud layer: the player record's
// setters, the settings' limits, the item store, the tutorials, the battle pass and the player's
// rooms. The start screen fills it in (one object, handed to TovanestSyncAdapter); each call reads
// the owning manager of the moment and does nothing when that manager does not exist.
class SyncGameAccess {
public:
    virtual ~SyncGameAccess() = default;

    // ---- settings ----
    // The release's stage count; 0 while no release has been chosen.
    virtual int TotalStageCount() const = 0;
    // The release's room count.
    virtual int MaxRoomCount() const = 0;

    // ---- the player record ----
    virtual void SetAvailabeStage(int stage) = 0;
    virtual std::string NickName() const = 0;
    virtual void SetNickName(const std::string& name) = 0;
    virtual std::string HeadUrl() const = 0;
    virtual void SetHeadUrl(const std::string& url) = 0;
    virtual std::string HeadFrame() const = 0;
    virtual void SetHeadFrame(const std::string& frame) = 0;
    virtual std::string TeamId() const = 0;
    virtual void SetTeamId(const std::string& id) = 0;
    virtual int AvailableRoomIndex() const = 0;
    virtual void SetAvailableRoomIndex(int roomIndex) = 0;

    // ---- the item store ----
    // Local text to cloud text and back; empty when the input does not read.
    virtual std::string ItemsToCloud(std::string_view local) const = 0;
    virtual std::string ItemsToClient(std::string_view cloud) const = 0;
    // The item store, when it exists, takes its items from this local text.
    virtual void ReloadItems(std::string_view local) = 0;

    // ---- tutorials ----
    // The tutorial manager, when it exists, takes its finished ids from this ","-separated text.
    virtual void ReloadFinishedFtue(std::string_view ids) = 0;

    // ---- the battle pass ----
    // The battle pass manager, when it exists, makes the stored "UserBattlePassData" its record.
    virtual void ReloadBattlePass() = 0;

    // ---- the player's rooms ----
    // The rooms are rebuilt up to the available room index.
    virtual void ReloadUserRoomIndex() = 0;
    // Group n (from 1) of the rooms: the downloaded text merged in, and the compact text to send.
    virtual void SyncCloudDataToRoom(int groupId, std::string_view serverValue) = 0;
    virtual std::string GetRoomGroupSyncText(int groupId) = 0;
};

}  // namespace tovanest
