#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cloud/SyncGameAccess.h"
#include "framework/util/Singleton.h"

namespace tovanest {

// The game's side of the player-record sync: one converter pair (to the device, to the cloud
// record) for every field of the player record that needs the game's knowledge, and the login
// and sync events wired. The converters read the login manager's current user record and the
// stored copies (DB), and apply a download through the owning managers (`game`), so that their
// caches and events stay right. Made once by the start screen, after the login and sync managers
// and before the player record registers with the sync; its end takes the converters and
// handlers back.
//
// Values of the server's record are outside input: a value that does not read is logged and the
// device's value stays.
class TovanestSyncAdapter : public Singleton<TovanestSyncAdapter> {
public:
    // Throws "重复的单例!" when one exists.
    explicit TovanestSyncAdapter(std::unique_ptr<SyncGameAccess> game);
    TovanestSyncAdapter(const TovanestSyncAdapter&) = delete;
    TovanestSyncAdapter& operator=(const TovanestSyncAdapter&) = delete;
    ~TovanestSyncAdapter();

    static inline TovanestSyncAdapter*& Instance = s_instance;

    // The converter keys, in their registration order ("RoomGroup1" ... last).
    const std::vector<std::string>& Keys() const { return m_keys; }

private:
    void Add(const std::string& key, void (TovanestSyncAdapter::*toClient)(const std::string&),
             void (TovanestSyncAdapter::*toCloud)(const std::string&));

    void StageToClient(const std::string& key);
    void StageToCloud(const std::string& key);
    void RemoveAdsToClient(const std::string& key);
    void RemoveAdsToCloud(const std::string& key);
    void HeadUrlToClient(const std::string& key);
    void HeadFrameToClient(const std::string& key);
    void NickNameToClient(const std::string& key);
    void NickNameToCloud(const std::string& key);
    void TeamIdToClient(const std::string& key);
    // HeadUrl, HeadFrame and TeamId: the stored text as it is.
    void StoredTextToCloud(const std::string& key);
    void ItemsToClient(const std::string& key);
    void ItemsToCloud(const std::string& key);
    void FtueToClient(const std::string& key);
    void FtueToCloud(const std::string& key);
    void BattlePassToClient(const std::string& key);
    void BattlePassToCloud(const std::string& key);
    void RoomIndexToClient(const std::string& key);
    void RoomIndexToCloud(const std::string& key);
    void RoomGroupToClient(const std::string& key);
    void RoomGroupToCloud(const std::string& key);

    std::unique_ptr<SyncGameAccess> m_game;
    std::vector<std::string> m_keys;
    int m_onSyncToClient = 0;
    int m_onSyncToCloud = 0;
};

}  // namespace tovanest
