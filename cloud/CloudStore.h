#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/util/Singleton.h"

namespace tovanest {

class CloudGameUser;

inline constexpr char kCloudStoreTwice[] = "";

// The player's public records ("GameUserShareData" rows owned by the player, loaded as the last
// step of every login), a cache of other players' records by number id, and the clearing of the
// local copies of the synchronised fields.
class CloudStore : public Singleton<CloudStore, kCloudStoreTwice> {
public:
    using Action = std::function<void()>;
    using UserCallback = std::function<void(std::shared_ptr<CloudGameUser> user)>;

    // Throws an exception without a message when one exists.
    CloudStore() = default;
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    static inline CloudStore*& Instance = s_instance;
    static constexpr const char* ShareBucketName = "GameUserShareData";

    void Init() {}
    // Fills the user's share bucket, PublicData, UseCodes, BackUpDatas and Invites from its rows;
    // a row without "DataType" is deleted on the server.
    void RefreshPublicData(const std::shared_ptr<CloudGameUser>& user, Action onSuccess, Action onError);
    void GetOtherUserInfo(std::int64_t numberId, UserCallback callback, Action onError);
    void DeleteFriend(const std::string& targetUserId, Action callback);
    // Deletes every synchronised key from the stored preferences, and no other.
    void ClearLocalProgress();
    std::shared_ptr<CloudGameUser> CurrentUser() const;

    std::map<std::string, std::shared_ptr<CloudGameUser>> m_otherUserMap;
};

}  // namespace tovanest
